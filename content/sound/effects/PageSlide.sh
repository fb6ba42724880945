# Turning a category page: a short airy swoosh.
. "$(dirname "$0")/../synth.sh"
clip "$1" synth 0.38 whitenoise band 2400 2600 fade h 0.08 0.38 0.28 gain -9
