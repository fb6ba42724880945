# The animation scene, first choice: a bouncy tune in G major with a skipping bass, 15 s.
# Chords: G C D G, twice.
. "$(dirname "$0")/../synth.sh"
b=0.23
track "$1.melody.wav" $b pluck \
    10:1 r:1 10:1 14:1 17:2 14:2    15:1 r:1 15:1 19:1 22:2 19:2 \
    17:1 r:1 17:1 21:1 24:2 21:1 17:1    14:2 10:2 5:2 r:2 \
    10:1 14:1 17:1 14:1 10:1 14:1 17:2    15:1 19:1 22:1 19:1 15:2 r:2 \
    17:1 14:1 12:1 9:1 5:2 9:2    10:4 r:4
track "$1.bass.wav" $b bass \
    -2:1 r:1 5:1 r:1 -2:1 r:1 5:1 r:1   3:1 r:1 10:1 r:1 3:1 r:1 10:1 r:1 \
    5:1 r:1 12:1 r:1 5:1 r:1 12:1 r:1   -2:1 r:1 5:1 r:1 -2:1 r:1 5:1 r:1 \
    -2:1 r:1 5:1 r:1 -2:1 r:1 5:1 r:1   3:1 r:1 10:1 r:1 3:1 r:1 10:1 r:1 \
    5:1 r:1 12:1 r:1 5:1 r:1 12:1 r:1   -2:1 r:1 5:1 r:1 -2:4
track "$1.pad.wav" $b soft 2:8 7:8 9:8 2:8 2:8 7:8 9:8 2:8
song "$1" "$1.melody.wav" "$1.bass.wav" "$1.pad.wav"
