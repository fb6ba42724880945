# Picking the pencil: a quick scribble.
. "$(dirname "$0")/../synth.sh"
clip "$1" synth 0.45 pinknoise band 3200 1800 tremolo 16 70 fade q 0.02 0.45 0.15 gain -4
