#!/usr/bin/env bash
# The whole game in a real window under Xvfb, driven with xdotool as a child (and once a
# grown-up) would: launch, accept the privacy notice, pick the first character on the
# selection screen, colour every body part with the palette (brush and pencil strokes,
# bucket taps on what is left white), watch the character come alive, go home and find the
# tick on its tile, open the settings through the parental gate. Checks are made on the
# window's pictures and on the data folder. Skips (status 77) only when no X server can be
# started.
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
data="$work/data"
start_game "$game" --size ${W}x${H} --data-dir "$data"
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
# A finished character's tile carries a green tick on its top-right corner, its centre
# about 102 units right of and 103 above the tile's.
tick_box="$(s1000 70)x$(s1000 70)+$((tile_x + $(s1000 102) - $(s1000 35)))+$((H - 1 - tile_y - $(s1000 103) - $(s1000 35)))"
tick_share() { echo $((100 * $(count_colour "$1" "$tick_box" "rgb(47,184,74)" 6%) / ($(s1000 70) * $(s1000 70)))); }
ticks_before=$(tick_share selection)
[ "$ticks_before" -lt 20 ] || fail "a tick on the first tile before its character was painted ($ticks_before% of its corner)"
note "selection screen reached; privacy notice accepted"
tap "$tile_x" "$tile_y"

# --- The painting canvas: every body part coloured with the palette --------------------------
# The palette keeps to the right edge: the tool bar's buttons 105 units from it, 136 apart
# down the middle (Brush, Pencil, Roller, Bucket, Sticker, Eraser, Undo); a tool's list slides out
# left of the bar, 288 units from the edge: its entries are read off the picture (the
# rainbow first, then Red, Orange, Yellow, Green, Cyan, ...). The canvas is what is left of
# the screen beside the tool bar and below the buttons along the top.
wait_for_scene "Daubly Scene" 60
bar_x=$((W - $(s1000 105))) list_x=$((W - $(s1000 288)))
tool_y() { echo $((H / 2 - ($1 - 3) * $(s1000 136))); }
canvas="$((W - $(s1000 420)))x$((H - $(s1000 130)))+0+$(s1000 130)"
colour_names=(Rainbow Red Orange Yellow Green Cyan)
# Paint of each colour as it shows on the canvas: "R G B TOLERANCE".
declare -A looks=([Red]="255 0 0 90" [Green]="70 180 40 90" [Orange]="255 150 30 90" [Cyan]="40 230 240 90")

pick() {  # TOOL(0 Brush, 1 Pencil, 2 Roller, 3 Bucket, ...) COLOUR_NAME
  tap "$bar_x" "$(tool_y "$1")"
  sleep 1.2  # the bar is busy while the lists slide
  shot list
  mapfile -t entries < <(list_entries list "$list_x")
  local i
  for i in "${!colour_names[@]}"; do
    [ "${colour_names[$i]}" = "$2" ] && break
  done
  [ "${#entries[@]}" -gt "$i" ] || fail "the list of tool $1 shows ${#entries[@]} entries, not $2's"
  tap "$list_x" "${entries[$i]}"
  sleep 0.5
}

# Waits for the body part's white drawing: it fades in once the camera rests on it, so a
# large white area whose size holds still between two pictures (the guide hand that
# traces the outline changes it a little).
wait_for_part() {  # SECONDS
  local deadline=$(($(date +%s) + $1)) a="" last=0 still=0
  while [ "$still" -lt 2 ]; do
    [ "$(current_scene)" = "Daubly Scene" ] || return 1
    [ "$(date +%s)" -lt "$deadline" ] || fail "no body part to colour within $1 s"
    sleep 0.4
    shot part
    read -r _ _ a <<<"$(white_areas part "$canvas" 2000 | head -n1)"
    a=${a:-0}
    if [ "$a" -gt 0 ] && [ $((a * 10)) -ge $((last * 9)) ] && [ $((a * 9)) -le $((last * 10)) ]; then
      still=$((still + 1))
    else
      still=0
    fi
    last=$a
  done
}

# A stroke across the largest white area: paced moves along its middle row; the paint
# must be on the picture where the finger went.
stroke_part() {  # COLOUR_NAME
  local x y a x1 x2 pts=() px ok=0 n=0
  shot part
  read -r x y a <<<"$(white_areas part "$canvas" 2000 | head -n1)"
  [ -n "$x" ] || fail "no white area to stroke across"
  read -r x1 x2 <<<"$(white_run part "$x" "$y")"
  x1=$((x1 + 24)) x2=$((x2 - 24))
  [ $((x2 - x1)) -gt 60 ] || fail "the white area at $x,$y is too narrow for a stroke ($x1-$x2)"
  for ((px = x1; px <= x2; px += 12)); do pts+=("$px" "$y"); done
  stroke "${pts[@]}"
  sleep 0.5
  shot stroked
  read -r r g b t <<<"${looks[$1]}"
  for ((px = x1 + 10; px <= x2 - 10; px += (x2 - x1) / 6)); do
    n=$((n + 1))
    near "$(pixels stroked "$px" "$y")" "$r" "$g" "$b" "$t" && ok=$((ok + 1))
  done
  [ "$ok" -ge $((n - 1)) ] || fail "the $1 stroke from $x1 to $x2 at height $y shows at $ok of $n points"
  strokes=$((strokes + 1))
}

# Bucket taps on the largest white areas until the game counts the part as done. A tap
# that changes nothing (white of another body part drawn in front of this one) is not
# repeated there.
fill_part() {
  local before=$1 taps=0 deadline=$(($(date +%s) + 40)) x y a f fx fy skip p
  local -a foreign=()
  local -A missed=()
  while [ "$(steps_done)" -le "$before" ]; do
    [ "$(date +%s)" -lt "$deadline" ] || fail "body part $((before + 1)) not done after $taps bucket taps"
    shot fill
    p=""
    while read -r x y a; do
      skip=""
      for f in "${foreign[@]}"; do
        read -r fx fy <<<"$f"
        [ $(((x - fx) * (x - fx) + (y - fy) * (y - fy))) -le 400 ] && skip=1
      done
      [ -z "$skip" ] && { p="$x $y"; break; }
    done < <(white_areas fill "$canvas" 150)
    if [ -z "$p" ]; then sleep 0.3; continue; fi  # all painted: the part moves on shortly
    tap $p
    taps=$((taps + 1)) fills=$((fills + 1))
    sleep 0.8  # the fill's reveal
    shot tapped
    if near "$(pixels tapped $p)" 255 255 255 4; then
      missed[$p]=$((${missed[$p]:-0} + 1))
      [ "${missed[$p]}" -lt 3 ] || foreign+=("$p")
    fi
  done
}

# Each body part its own colour; the first with the brush and the second with the pencil
# first (strokes), then the bucket for what is left.
parts=0 strokes=0 fills=0 painted_colours=()
sleep 1
while wait_for_part 40; do
  colour=${colour_names[$((1 + parts % 5))]}
  [ "$colour" = Yellow ] && colour=Cyan
  case $parts in
    0) pick 0 "$colour"; stroke_part "$colour"; stroke_part "$colour" ;;
    1) pick 1 "$colour"; stroke_part "$colour" ;;
  esac
  pick 3 "$colour"
  fill_part "$parts"
  parts=$((parts + 1))
  painted_colours+=("$colour")
  [ "$parts" -lt 12 ] || fail "more than 12 body parts"
  # The finished part plays its animation with the camera pulled back; then the next
  # part's canvas comes, or after the last the animation scene.
  sleep 2
done
note "painting: $parts body parts coloured (${painted_colours[*]}) with $strokes strokes and $fills bucket taps"

# --- The character alive, then home -----------------------------------------------------------
wait_for_scene "CharacterAnimation" 60
sleep 3
shot alive
for colour in "${painted_colours[@]}"; do
  read -r r g b t <<<"${looks[$colour]}"
  [ "$(count_colour alive "${W}x${H}+0+0" "rgb($r,$g,$b)" 20%)" -gt 300 ] ||
    fail "no $colour on the character in the animation scene"
done
sleep 1
shot alive2
moved=$(compare -metric AE "$work/shots/alive.png" "$work/shots/alive2.png" null: 2>&1) || true
[ "$moved" -gt 200 ] || fail "the character does not move in the animation scene ($moved pixels changed)"
note "the character is alive in its colours ($moved pixels changed in a second)"
# The home button: 150 units, its centre 110 units in from the top-left corner.
tap "$(s1000 110)" "$((H - 1 - $(s1000 110)))"
wait_for_scene "Selection Scene" 60
# The loading panel opens over the selection screen a moment after it shows and stays a
# little longer: the tiles count once they show still, in their golden frames, after it.
deadline=$(($(date +%s) + 30))
tiles_shown() { [ "$(count_colour home "$tile_box" "rgb(224,165,74)" 6%)" -gt 1000 ]; }
until shot home && tiles_shown && wait_still home 30 "$tile_box" && tiles_shown; do
  [ "$(date +%s)" -lt "$deadline" ] || fail "no tiles on the selection screen within 30 s of going home"
  sleep 0.3
done
ticks_after=$(tick_share home)
[ "$ticks_after" -ge 50 ] ||
  fail "no tick on the tile of the finished character (its green in $ticks_after% of the tile's corner)"
read -r r g b t <<<"${looks[${painted_colours[0]}]}"
[ "$(count_colour home "$tile_box" "rgb($r,$g,$b)" 20%)" -gt 200 ] || fail "the tile does not show the painting"
note "home: the tile shows the painting and its tick"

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
[ "${#records[@]}" -ge "$parts" ] && [ -f "${records[0]}" ] || fail "${#records[@]} saved drawings in $work/data for $parts body parts"
for record in "${records[@]}"; do
  "$dat" check "$record" >/dev/null || fail "$(basename "$record") is not a sound saved drawing"
done
note "${#records[@]} sound drawings: $(for r in "${records[@]}"; do basename "$r" .dat; done | tr '\n' ' ')"
prefs="$work/data/preferences.json" log="$work/data/analytics.jsonl"
grep -q '"AcceptPrivacy": 1' "$prefs" || fail "the accepted privacy notice was not kept in $prefs"
grep -q "\"FloodFillModeColor\": \"[0-9,]*,${painted_colours[-1]}\"" "$prefs" || fail "the bucket's last colour was not kept in $prefs"
for event in Privacy_popup_closed drawing_started drawing_completed; do
  grep -q "\"event\":\"$event\"" "$log" || fail "no $event in the analytics log"
done
note "preferences and analytics log kept in the data folder"

frames=$(awk -F'\t' '$1 == "frames" { print $2 }' "$work/stats.tsv")
[ -n "$frames" ] && [ "$frames" -gt 0 ] || fail "the frame statistics have no summary"
note "$frames frames; $(awk -F'\t' '$1 == "work" { printf "work p50 %s ms, p99 %s ms, worst %s ms", $2, $4, $5 }' "$work/stats.tsv")"
note "stroke latency: $(stroke_latency)"
echo "real-window journey passed"
