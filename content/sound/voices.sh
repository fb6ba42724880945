# Speaks every clip of one language's voice table (voices/<Language>.tsv) with espeak-ng
# and evens them out with sox: silence trimmed at both ends, peak at -2 dBFS, a little
# air before and after, 22050 Hz mono, stored as Ogg Vorbis (quality 0: speech needs no
# more, and a clip stays a few kilobytes). Usage: voices.sh <table.tsv> <folder>
# The table's "#voice <name>" line picks the espeak-ng voice, "#options ..." adds options.
set -eu
: "${ESPEAK:=espeak-ng}" "${SOX:=sox}"
table=$1
out=$2
voice=$(sed -n 's/^#voice[[:space:]]\{1,\}\([^[:space:]]*\).*/\1/p' "$table" | head -n 1)
options=$(sed -n 's/^#options[[:space:]]\{1,\}//p' "$table" | head -n 1)
[ -n "$voice" ] || { echo "$table: names no espeak-ng voice (a line \"#voice <name>\")" >&2; exit 1; }
tab=$(printf '\t')
grep -v '^#' "$table" | while IFS="$tab" read -r clip text; do
    [ -n "$clip" ] || continue
    [ -n "$text" ] || { echo "$table: clip \"$clip\" has no text" >&2; exit 1; }
    mkdir -p "$(dirname "$out/$clip")"
    raw="$out/$clip.speech.wav"
    # shellcheck disable=SC2086 # the options are words on purpose
    "$ESPEAK" -v "$voice" $options -w "$raw" "$text"
    "$SOX" -R -q "$raw" -r 22050 -c 1 -C 0 "$out/$clip.ogg" \
        silence 1 0.02 0.3% reverse silence 1 0.02 0.3% reverse gain -n -2 pad 0.05 0.15
    rm -f "$raw"
done
