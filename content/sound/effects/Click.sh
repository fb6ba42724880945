# A short, soft tap for buttons.
. "$(dirname "$0")/../synth.sh"
clip "$1" synth 0.07 sine 1400 synth 0.07 sine amod 90 fade q 0.002 0.07 0.06 gain -7
