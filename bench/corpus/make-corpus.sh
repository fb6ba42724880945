#!/bin/sh
# Regenerates the saved drawings and screenshots of this folder with headless runs of the
# game: each script paints the Ladybug's shell with one kind of tool; the drawing is the
# snapshot the game saved, the screenshots are frames of the painting scene.
# Usage: bench/corpus/make-corpus.sh path/to/sketchory
set -eu
game=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() {  # script, drawing file name
    "$game" --headless --paint Ladybug --script "$here/scripts/$1.script" --screenshots "$work" \
        --data-dir "$work/data-$1" >/dev/null
    cp "$work/data-$1/Ladybug/shell.png" "$here/$2"
}
run stroke stroke-only.png
run bucket bucket-gradient.png
run roller pattern-roller.png
run stickers stickers.png
run mixed mixed-page.png
cp "$work/screen-bucket.png" "$here/screenshot-bucket.png"
cp "$work/screen-mixed.png" "$here/screenshot-mixed.png"
