# Rewind: a falling, wobbling whoop.
. "$(dirname "$0")/../synth.sh"
clip "$1" synth 0.55 sine 1500-280 tremolo 28 45 fade q 0.01 0.55 0.15 gain -6
