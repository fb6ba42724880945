# Picking stickers: a bright pop.
. "$(dirname "$0")/../synth.sh"
clip "$1" synth 0.14 sine 500-1900 fade q 0.002 0.14 0.1 gain -5
