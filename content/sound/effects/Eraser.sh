# Picking the eraser: a rubbing sound.
. "$(dirname "$0")/../synth.sh"
clip "$1" synth 0.55 pinknoise band 1100 700 tremolo 24 75 fade q 0.03 0.55 0.2 gain -3
