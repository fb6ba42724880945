# Picking the bucket: a liquid bloop rising.
. "$(dirname "$0")/../synth.sh"
clip "$1" synth 0.32 sine 260-880 fade q 0.01 0.32 0.22 gain -5
