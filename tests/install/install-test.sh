#!/usr/bin/env bash
# The installed game: `cmake --install` into a fresh prefix, the prefix moved elsewhere,
# then the game run from an unrelated working directory. It must find its own asset tree
# (not the build tree's), keep its data in SDL's per-user folder and paint a real stroke.
#   install-test.sh BUILD_DIR WORK_DIR
set -euo pipefail
build="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work/elsewhere" "$work/shots"
fail() { echo "install test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null
mv "$work/prefix" "$work/moved"  # nothing may depend on the prefix it was installed to
p="$work/moved"
for f in bin/sketchory bin/sketchory-dat share/applications/sketchory.desktop \
         share/icons/hicolor/scalable/apps/sketchory.svg share/icons/hicolor/256x256/apps/sketchory.png \
         share/sketchory/assets/Characters/pages.json; do
  [ -e "$p/$f" ] || fail "missing $f"
done
grep -qx 'Exec=sketchory' "$p/share/applications/sketchory.desktop" || fail "the menu entry does not start sketchory"
grep -qx 'Icon=sketchory' "$p/share/applications/sketchory.desktop" || fail "the menu entry names another icon"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$p/share/applications/sketchory.desktop" || fail "the menu entry does not validate"
fi
if strings -a "$p/bin/sketchory" | grep -qF "$(cd "$build" && pwd)/assets"; then
  fail "the game carries the build tree's asset folder"
fi

cd "$work/elsewhere"
# The same characters as the build tree lists, read from the moved tree...
"$p/bin/sketchory" --list-characters >listed.txt 2>listing-errors.txt || fail "listing failed: $(cat listing-errors.txt)"
[ -s listed.txt ] || fail "no characters listed"
# ...and from nowhere else: without the moved tree's page file the listing fails, naming it.
mv "$p/share/sketchory/assets/Characters/pages.json" "$work/pages.json"
if "$p/bin/sketchory" --list-characters >/dev/null 2>missing.txt; then fail "listed characters without a page file"; fi
grep -qF "$p/share/sketchory/assets/Characters/pages.json" missing.txt || fail "not read from the installed tree: $(cat missing.txt)"
mv "$work/pages.json" "$p/share/sketchory/assets/Characters/pages.json"

# A pencil stroke on the first character's first body part, headless, with the per-user
# folder under the work folder (SDL follows XDG_DATA_HOME).
character=Ladybug  # the stroke below crosses its first body part
grep -q "	Ladybug	" listed.txt || character=$(cut -f3 listed.txt | head -n1)
# On a first launch a parent accepts the privacy notice before the child can paint.
cat >stroke.txt <<'SCRIPT'
wait 10
press PrivacyAccept
wait 6s
press PrivacyAccept
wait 30
key p
down 420 260
move 480 320
move 540 380
move 600 440
move 540 300
move 480 420
up 480 420
wait 30
screenshot painted.png
SCRIPT
XDG_DATA_HOME="$work/xdg" "$p/bin/sketchory" --headless --paint "$character" --script stroke.txt \
  --screenshots "$work/shots" >run.txt 2>&1 || fail "the installed game failed: $(tail -n 5 run.txt)"
data="$work/xdg/Quillby/Sketchory"
[ -f "$data/preferences.json" ] || fail "no preferences in the per-user folder $data"
ls "$data"/*/*.dat >/dev/null 2>&1 || fail "no saved drawing in the per-user folder $data"
ls "$data"/*/*.png >/dev/null 2>&1 || fail "no drawing snapshot in the per-user folder $data"
[ -s "$work/shots/painted.png" ] || fail "no screenshot"
[ ! -e "$work/elsewhere/preferences.json" ] || fail "data written to the working directory"
echo "install test: installed game ran from $work/elsewhere and kept its data in $data"
