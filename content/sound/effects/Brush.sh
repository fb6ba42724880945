# Picking the brush: a soft swish.
. "$(dirname "$0")/../synth.sh"
clip "$1" synth 0.5 whitenoise lowpass 2200 highpass 300 fade h 0.12 0.5 0.3 gain -6
