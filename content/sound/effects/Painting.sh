# While a finger paints: a quiet, even brushing loop (no fade at the ends, so it loops).
. "$(dirname "$0")/../synth.sh"
clip "$1" synth 2 pinknoise band 2600 2200 tremolo 6 35 gain -16
