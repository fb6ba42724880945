# Placing a sticker or finishing a part: a round pop.
. "$(dirname "$0")/../synth.sh"
clip "$1" synth 0.1 sine 900-300 fade q 0.002 0.1 0.08 gain -4
