# The start-up jingle: a rising arpeggio and a held chord, about 3 s.
. "$(dirname "$0")/../synth.sh"
b=0.16
track "$1.melody.wav" $b pluck 3:1 7:1 10:1 15:1 19:1 22:1 27:8 r:6
track "$1.pad.wav" $b soft r:6 3:8 r:6
track "$1.bass.wav" $b bass r:6 3:8 r:6
song "$1" "$1.melody.wav" "$1.pad.wav" "$1.bass.wav"
