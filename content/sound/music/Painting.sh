# The painting scene: calm harp-like arpeggios in F major with a soft held tune, 21 s loop.
# Chords: F Dm Bb C, twice.
. "$(dirname "$0")/../synth.sh"
b=0.33
track "$1.arp.wav" $b pluck \
    -4:1 0:1 3:1 0:1 8:1 0:1 3:1 0:1    -7:1 -4:1 0:1 -4:1 5:1 -4:1 0:1 -4:1 \
    -11:1 -7:1 -4:1 -7:1 1:1 -7:1 -4:1 -7:1    -9:1 -5:1 -2:1 -5:1 3:1 -5:1 -2:1 -5:1 \
    -4:1 0:1 3:1 0:1 8:1 0:1 3:1 0:1    -7:1 -4:1 0:1 -4:1 5:1 -4:1 0:1 -4:1 \
    -11:1 -7:1 -4:1 -7:1 1:1 -7:1 -4:1 -7:1    -9:1 -5:1 -2:1 -5:1 3:1 -5:1 -2:1 -5:1
track "$1.tune.wav" $b soft 8:4 7:4 5:8 5:4 3:4 2:4 -2:4 8:4 10:4 12:8 10:4 8:4 7:8
track "$1.bass.wav" $b bass -4:8 -7:8 1:8 -9:8 -4:8 -7:8 1:8 -9:8
song "$1" "$1.arp.wav" "$1.tune.wav" "$1.bass.wav"
