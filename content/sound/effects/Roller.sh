# Picking the roller: a rolling rumble.
. "$(dirname "$0")/../synth.sh"
clip "$1" synth 0.6 brownnoise lowpass 900 tremolo 11 80 fade q 0.03 0.6 0.2 gain -3
