#!/usr/bin/env bash
# The whole game in a real window under Xvfb, driven with xdotool as a child (and once a
# grown-up) would: launch, accept the privacy notice, pick the first character on the
# selection screen, colour its first body part with the palette's bucket, open the settings
# through the parental gate. Checks
# are made on the window's pictures and on the data folder. Skips (status 77) only when no
# X server can be started.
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
start_x $W $H
echo "real-window journey on $DISPLAY"
start_game "$game" --size ${W}x${H} --data-dir "$work/data"
s1000() { echo $(($1 * H / 1008)); }  # interface units (a canvas 1008 units high) to pixels

# --- Launch: the splash, then the selection screen and the privacy notice over it -----------
# The notice: a dimmed backdrop and a panel 1040 x 780 units in the middle, its accept
# button 520 x 110 units, 60 above the panel's bottom edge (centre 275 units below the middle).
wait_for_scene "Selection Scene" 90
panel="$(s1000 1040)x$(s1000 780)+$((W / 2 - $(s1000 520)))+$((H / 2 - $(s1000 390)))"
wait_still notice 60 "$panel"
read -r r g b <<<"$(pixels notice 10 $((H / 2)))"
[ "$r" -lt 160 ] && [ "$g" -lt 190 ] || fail "no dimmed backdrop behind the privacy notice ($r $g $b at the left edge)"
tap $(ui 0 -275)
sleep 0.5

# --- The selection screen: tiles in rows of four, 350 units apart, the first row's centres
# 405 units below the top edge; the first tile is the first character of the first page.
tile_x=$((W / 2 - 3 * $(s1000 350) / 2)) tile_y=$((H - 1 - $(s1000 405)))
tile_box="$(s1000 330)x$(s1000 330)+$((tile_x - $(s1000 165)))+$((H - 1 - tile_y - $(s1000 165)))"
wait_still selection 30 "$tile_box"
read -r r g b <<<"$(pixels selection 10 $((H / 2)))"
[ "$r" -gt 160 ] || fail "the privacy notice is still up after its accept button was tapped ($r $g $b)"
[ "$(count_colour selection "$tile_box" "rgb(255,255,255)" 8%)" -gt 1000 ] || fail "no tile where the first one belongs"
ticks_before=$(count_colour selection "$tile_box" "rgb(120,209,137)" 12%)
note "selection screen reached; privacy notice accepted"
tap "$tile_x" "$tile_y"

# --- The painting canvas: every body part coloured with the bucket -------------------------
# The palette keeps to the right edge: the tool bar's buttons 105 units from it, 136 apart
# down the middle (Brush, Pencil, Roller, Bucket, Sticker, Eraser, Undo); the bucket's list slides
# out left of the bar, its entries 124 x 0.91 units apart from 220 units below the middle's
# top half: the rainbow bucket, then Red, Orange, ...
wait_for_scene "Daubly Scene" 60
bar_x=$((W - $(s1000 105)))
tool_y() { echo $((H / 2 - ($1 - 3) * $(s1000 136))); }
sleep 1
tap "$bar_x" "$(tool_y 3)"  # the bucket
sleep 1.2
list_x=$((W - $(s1000 288))) orange_y=$((H - 1 - $(s1000 476)))
tap "$list_x" "$orange_y"
sleep 0.5
canvas="$((W - $(s1000 420)))x$((H - $(s1000 130)))+0+$(s1000 130)"
# Taps on white until none is left that was not tapped already: each fill turns its area
# orange, so the next picture offers what is still white.
# The body part's drawing fades in once the camera has settled on it.
# (The guide hand keeps moving over it, so the picture is never still.)
deadline=$(($(date +%s) + 60))
until shot painting && [ -n "$(white_points painting 16 "$canvas")" ]; do
  [ "$(date +%s)" -lt "$deadline" ] || fail "no white body part on the painting screen within 60 s"
  sleep 0.5
done
sleep 1
taps=0 first=""
declare -A tried=()
deadline=$(($(date +%s) + 120))
while [ "$(current_scene)" = "Daubly Scene" ]; do
  [ "$(date +%s)" -lt "$deadline" ] || fail "the body part still had white after 120 s ($taps taps)"
  shot painting
  mapfile -t points < <(white_points painting 16 "$canvas")
  next=""
  for p in "${points[@]}"; do
    [ -n "${tried[$p]:-}" ] || { next=$p; break; }
  done
  [ -n "$next" ] || break
  first=${first:-$next}
  tap $next
  taps=$((taps + 1))
  sleep 0.4
  # Where a tap changed nothing (another body part drawn in front), the white around it is
  # not this body part's: those points are not tapped again.
  shot tapped
  read -r tx ty <<<"$next"
  if near "$(pixels tapped $next)" 255 255 255 4; then
    for p in "${points[@]}"; do
      read -r px py <<<"$p"
      [ $(((px - tx) * (px - tx) + (py - ty) * (py - ty))) -le 3600 ] && tried[$p]=1
    done
  fi
  tried[$next]=1
done
[ -n "$first" ] || fail "no white body part on the painting screen"
shot painted
orange=$(count_colour painted "$canvas" "rgb(255,160,40)" 20%)
[ "$orange" -gt 20000 ] || fail "little orange on the canvas after $taps bucket taps ($orange pixels)"
note "painting: $taps bucket taps left the first body part orange ($orange pixels)"
# The next body part follows: new white comes into view where the camera moves on.
before=$(white_points painted 16 "$canvas" | md5sum)
deadline=$(($(date +%s) + 30))
until shot moved && [ -n "$(white_points moved 16 "$canvas")" ] && [ "$(white_points moved 16 "$canvas" | md5sum)" != "$before" ]; do
  [ "$(date +%s)" -lt "$deadline" ] || fail "no next body part within 30 s of the first one being coloured"
  sleep 0.5
done
note "the next body part followed"

# --- The settings, through the parental gate --------------------------------------------------
# The overlay's settings button: 96 units, its top-right corner 350 units from the right
# edge and 14 from the top. The gate's panel, 900 x 760 units in the middle, asks "a + b":
# a and b in 110-unit boxes 250 and 30 units left of the middle, 110 above it; the digit
# keys 0-9 in two rows of five, 130 units apart, 230 and 100 units above the panel's bottom.
# The grown-up reads the question off the picture and taps the sum.
gear_x=$((W - $(s1000 398))) gear_y=$((H - 1 - $(s1000 62)))
tap "$gear_x" "$gear_y"
sleep 1
wait_still gate 30 "$(s1000 900)x$(s1000 760)+$((W / 2 - $(s1000 450)))+$((H / 2 - $(s1000 380)))"
box() {  # centre X Y (lower-left), side in units -> a region
  echo "$(s1000 $3)x$(s1000 $3)+$(($1 - $(s1000 $3) / 2))+$((H - 1 - $2 - $(s1000 $3) / 2))"
}
key_x() { echo $((W / 2 + $(s1000 $((130 * ($1 % 5) - 260))))); }
key_y() { echo $((H / 2 - $(s1000 380) + $(s1000 $([ "$1" -lt 5 ] && echo 230 || echo 100)))); }
keys=()
for j in 0 1 2 3 4 5 6 7 8 9; do keys+=("$(box "$(key_x $j)" "$(key_y $j)" 64)"); done
q_y=$((H / 2 + $(s1000 110)))
a=$(read_digit gate "$(box $((W / 2 - $(s1000 250))) $q_y 110)" "rgb(64,69,92)" white "${keys[@]}")
b=$(read_digit gate "$(box $((W / 2 - $(s1000 30))) $q_y 110)" "rgb(64,69,92)" white "${keys[@]}")
answer=$((a + b))
[ "$answer" -le 9 ] || fail "read the gate's question as $a + $b, which has no one-digit answer"
tap "$(key_x $answer)" "$(key_y $answer)"
sleep 1.5
wait_still settings 30 "$(s1000 900)x$(s1000 760)+$((W / 2 - $(s1000 450)))+$((H / 2 - $(s1000 380)))"
# The settings panel: its switches (music, sound, vibration) are green when on; the keypad is gone.
[ "$(count_colour settings "${W}x${H}+0+0" "rgb(76,209,59)" 10%)" -gt 1500 ] ||
  fail "no settings panel with its switches after the answer $answer to $a + $b"
near "$(pixels settings "$(key_x "$answer")" "$(key_y "$answer")")" 143 180 234 12 &&
  fail "the gate's keypad is still up after the answer $answer to $a + $b"
note "settings opened through the gate ($a + $b = $answer)"

# --- The data folder ---------------------------------------------------------------------------
stop_game
records=("$work/data"/*/*.dat)
[ -f "${records[0]}" ] || fail "no saved drawing in $work/data"
for record in "${records[@]}"; do
  "$dat" check "$record" >/dev/null || fail "$(basename "$record") is not a sound saved drawing"
done
note "${#records[@]} sound drawings: $(for r in "${records[@]}"; do basename "$r" .dat; done | tr '\n' ' ')"
prefs="$work/data/preferences.json" log="$work/data/analytics.jsonl"
grep -q '"AcceptPrivacy": 1' "$prefs" || fail "the accepted privacy notice was not kept in $prefs"
grep -q '"FloodFillModeColor": "[0-9,]*,Orange"' "$prefs" || fail "the bucket's orange was not kept in $prefs"
for event in Privacy_popup_closed drawing_started; do
  grep -q "\"event\":\"$event\"" "$log" || fail "no $event in the analytics log"
done
note "preferences and analytics log kept in the data folder"

frames=$(awk -F'\t' '$1 == "frames" { print $2 }' "$work/stats.tsv")
[ -n "$frames" ] && [ "$frames" -gt 0 ] || fail "the frame statistics have no summary"
note "$frames frames; $(awk -F'\t' '$1 == "work" { printf "work p50 %s ms, p99 %s ms, worst %s ms", $2, $4, $5 }' "$work/stats.tsv")"
note "stroke latency: $(stroke_latency)"
echo "real-window journey passed"
