#!/usr/bin/env bash
# The game in a real window under Xvfb, driven with xdotool as a child would: colour a
# character's body part with a stroke and a bucket fill, then look at the window's pictures
# and at the data folder. Skips (status 77) only when no X server can be started.
#   journey.sh GAME SKETCHORY_DAT WORK_DIR
set -euo pipefail
game=$1
dat=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/drive.sh"

W=1280 H=720
character=Ladybug
start_x $W $H
echo "real-window journey on $DISPLAY"
start_game "$game" --size ${W}x${H} --data-dir "$work/data" --paint "$character"

# --- The privacy notice of the first launch ------------------------------------------------
# Shown over the first scene until a grown-up accepts it: a dimmed backdrop and a panel
# 1040 x 780 units in the middle, its accept button 520 x 110 units, 60 above the panel's
# bottom edge (so its centre is 275 units below the screen's centre).
wait_for_scene "Daubly Scene" 60
wait_still notice 60
read -r r g b <<<"$(pixels notice 10 $((H / 2)))"
[ "$r" -lt 160 ] && [ "$g" -lt 160 ] || fail "no dimmed backdrop behind the privacy notice ($r $g $b at the left edge)"
tap $(ui 0 -275)
sleep 0.5
wait_still accepted 30
read -r r2 g2 b2 <<<"$(pixels accepted 10 $((H / 2)))"
[ "$r2" -gt 200 ] && [ "$g2" -gt 200 ] || fail "the privacy notice is still up after its accept button was tapped"
note "privacy notice accepted"

# --- The painting canvas ------------------------------------------------------------------
# The body part's drawing is the white area of the screen once the camera has settled and
# the canvas faded in: its box, from the picture.
deadline=$(($(date +%s) + 60))
while :; do
  wait_still canvas 60
  # The overlay's settings button (96 units, 14 below the top edge) is left out.
  band=$((110 * H / 1008))
  read -r bw bh bx by < <(convert "$work/shots/canvas.png" -fill black -draw "rectangle 0,0 $W,$band" \
    -fuzz 1% +opaque white -trim -format '%w %h %X %Y\n' info: 2>/dev/null | tr -d '+')
  [ "$bw" -gt 100 ] && [ "$bh" -gt 100 ] && break
  [ "$(date +%s)" -lt "$deadline" ] || fail "no body part on the canvas within 60 s (white area ${bw}x${bh})"
  sleep 0.5
done
left=$bx right=$((bx + bw)) top=$((H - 1 - by)) bottom=$((H - by - bh))
note "body part drawn in x $left..$right, y $bottom..$top"

# A red pencil stroke along the middle of its box, in eight paced moves.
key p
key 2
row=$(((bottom + top) / 2 + bh / 10))
from=$((left + bw / 4)) to=$((right - bw / 4))
points=()
for i in $(seq 0 8); do points+=($((from + (to - from) * i / 8)) "$row"); done
stroke "${points[@]}"
sleep 0.3
shot stroke
# Paint where it was put: the pixels under the stroke are red where they were white.
red=0 were_white=0
mapfile -t before < <(pixels canvas "${points[@]}")
mapfile -t after < <(pixels stroke "${points[@]}")
for i in "${!after[@]}"; do
  near "${before[$i]}" 255 255 255 8 || continue
  were_white=$((were_white + 1))
  read -r r g b <<<"${after[$i]}"
  [ "$r" -ge 200 ] && [ "$g" -le 90 ] && [ "$b" -le 90 ] && red=$((red + 1))
done
[ "$were_white" -ge 3 ] || fail "the stroke crossed too little of the body part to judge ($were_white white points)"
[ "$red" -eq "$were_white" ] || fail "red on $red of the $were_white white points the stroke crossed"
note "pencil stroke: red on all $red white points it crossed"

# An orange bucket fill tapped on white above the stroke (other body parts may stand in
# front of this one lower down).
key f
key 4
fill_x=$((left + bw / 3)) fill_y=$((row + bh / 8))
for y in $(seq "$fill_y" 6 "$top"); do
  near "$(pixels stroke "$fill_x" "$y")" 255 255 255 4 && { fill_y=$y; break; }
done
tap "$fill_x" "$fill_y"
wait_still filled 30
read -r r g b <<<"$(pixels filled "$fill_x" "$fill_y")"
[ "$r" -ge 200 ] && [ $((r - b)) -ge 80 ] && [ "$g" -lt "$r" ] && [ "$g" -gt "$b" ] ||
  fail "the bucket left ($r $g $b) at $fill_x,$fill_y instead of orange"
note "bucket fill: orange ($r $g $b) where it was tapped"

# --- The data folder ----------------------------------------------------------------------
stop_game
records=("$work/data/$character"/*.dat)
[ -f "${records[0]}" ] || fail "no saved drawing in $work/data/$character"
for record in "${records[@]}"; do
  "$dat" check "$record" >/dev/null || fail "$(basename "$record") is not a sound saved drawing"
  "$dat" png "$record" "$work/snapshot.png" >/dev/null
  # The last paint was the bucket's orange.
  share=$(convert "$work/snapshot.png" -alpha off -fuzz 20% -fill black +opaque "rgb(255,160,40)" -fill white \
    -opaque "rgb(255,160,40)" -format '%[fx:mean]' info:)
  awk -v s="$share" 'BEGIN { exit !(s > 0.05) }' || fail "$(basename "$record")'s snapshot holds no orange paint"
  note "$(basename "$record"): sound, snapshot $(awk -v s="$share" 'BEGIN { printf "%.1f", s * 100 }')% orange"
done

# What the game keeps beside the drawings: the grown-up's acceptance, the chosen colours and
# the local analytics log.
prefs="$work/data/preferences.json"
grep -q '"AcceptPrivacy": 1' "$prefs" || fail "the accepted privacy notice was not kept in $prefs"
grep -q '"DefaultModeColor": "255,0,0,Red"' "$prefs" || fail "the pencil's red was not kept in $prefs"
grep -q '"FloodFillModeColor": "[0-9,]*,Orange"' "$prefs" || fail "the bucket's orange was not kept in $prefs"
grep -q '"event":"Privacy_popup_closed"' "$work/data/analytics.jsonl" || fail "no Privacy_popup_closed in the analytics log"
note "preferences and analytics log kept in the data folder"

frames=$(awk -F'\t' '$1 == "frames" { print $2 }' "$work/stats.tsv")
[ -n "$frames" ] && [ "$frames" -gt 0 ] || fail "the frame statistics have no summary"
note "$frames frames; $(awk -F'\t' '$1 == "work" { printf "work p50 %s ms, p99 %s ms, worst %s ms", $2, $4, $5 }' "$work/stats.tsv")"
note "stroke latency: $(stroke_latency)"
echo "real-window journey passed"
