# The selection screen: a cheerful marimba tune in C major over a walking bass, 16 s loop.
# Chords: C F G C | Am F G C. Pitches are semitones from A4.
. "$(dirname "$0")/../synth.sh"
b=0.25
track "$1.melody.wav" $b pluck \
    3:1 7:1 10:1 7:1 3:1 7:1 10:2    8:1 12:1 15:1 12:1 8:1 12:1 15:2 \
    10:1 14:1 17:1 14:1 10:1 14:1 10:2    7:2 10:2 15:4 \
    12:1 15:1 19:1 15:1 12:1 15:1 12:2    8:1 12:1 15:1 12:1 8:2 5:2 \
    10:1 5:1 2:1 5:1 10:2 14:2    15:2 10:2 3:4
track "$1.bass.wav" $b bass \
    -9:2 -2:2 -9:2 -2:2   -4:2 3:2 -4:2 3:2   -2:2 5:2 -2:2 5:2   -9:2 -2:2 -9:2 -2:2 \
    0:2 7:2 0:2 7:2   -4:2 3:2 -4:2 3:2   -2:2 5:2 -2:2 5:2   -9:2 -2:2 -9:4
track "$1.pad.wav" $b soft -5:8 0:8 2:8 -5:8 3:8 0:8 5:8 -5:8
song "$1" "$1.melody.wav" "$1.bass.wav" "$1.pad.wav"
