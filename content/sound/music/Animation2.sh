# The animation scene, second choice: a playful tune in D major, 17 s loop.
# Chords: D Bm G A, twice.
. "$(dirname "$0")/../synth.sh"
b=0.27
track "$1.melody.wav" $b pluck \
    17:2 21:1 24:1 21:2 17:2    14:2 17:1 21:1 17:2 14:2 \
    10:2 14:1 17:1 22:2 17:2    12:2 16:1 19:1 24:4 \
    24:1 21:1 17:1 21:1 24:2 r:2    21:1 17:1 14:1 17:1 21:2 r:2 \
    22:1 19:1 17:1 14:1 10:2 14:2    16:2 12:2 17:4
track "$1.bass.wav" $b bass \
    5:2 12:2 5:2 12:2   2:2 9:2 2:2 9:2   -2:2 5:2 -2:2 5:2   0:2 7:2 0:2 7:2 \
    5:2 12:2 5:2 12:2   2:2 9:2 2:2 9:2   -2:2 5:2 -2:2 5:2   0:2 7:2 0:4
track "$1.pad.wav" $b soft -3:8 2:8 -2:8 4:8 -3:8 2:8 -2:8 4:8
song "$1" "$1.melody.wav" "$1.bass.wav" "$1.pad.wav"
