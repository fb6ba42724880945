# Driving the game in a real window as a person would: a virtual X server (Xvfb), pointer
# and keys from xdotool (button down, paced moves, button up), pictures from ImageMagick's
# import. Sourced by the real-window test. Positions are window pixels from the lower-left
# corner, like the headless scripts' (docs/headless.md); the functions turn them round for X.
#
# Every input is written to $work/events.tsv with the wall-clock time xdotool returned
# (it has handed the event to the X server by then) and the time it was started, so the
# game's --stats rows, which carry the wall clock too, can be lined up with it.

skip() { echo "SKIPPED: $*"; exit 77; }  # ctest's SKIP_RETURN_CODE
fail() { echo "FAILED: $*" >&2; exit 1; }
note() { echo "  $*"; }
now() { if [ -n "${EPOCHREALTIME:-}" ]; then echo "${EPOCHREALTIME/,/.}"; else date +%s.%N; fi; }

xvfb_pid=""
game_pid=""
cleanup() {
  set +e
  if [ -n "$game_pid" ]; then
    kill "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
  fi
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  return 0
}
trap cleanup EXIT

# Starts Xvfb on a free display number; skips the test when no X server can be started.
start_x() {  # WIDTH HEIGHT
  command -v Xvfb >/dev/null || skip "Xvfb is not installed (scripts/setup-deps installs it from scripts/deps.txt)"
  for tool in xdotool import convert compare; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup-deps installs it from scripts/deps.txt)"
  done
  local fifo="$work/display"
  rm -f "$fifo"
  Xvfb -displayfd 3 -screen 0 "${1}x${2}x24" -nolisten tcp -noreset 3>"$fifo" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$fifo" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || skip "no X server could be started: $(tail -n 3 "$work/xvfb.log")"
    sleep 0.05
  done
  [ -s "$fifo" ] || skip "the X server did not report a display within 5 s"
  export DISPLAY=":$(head -n1 "$fifo")"
  screen_h=$2
}

# Starts the game in a window with its frame statistics in $work/stats.tsv and waits
# for its window; $wid is the window, $win_h its height.
start_game() {  # GAME ARGS...
  local game=$1
  shift
  # Leak checks stay with the headless tests, which run the same code: SDL unloads the X11
  # libraries it opened before a sanitised build's leak report, and what those leave
  # behind can then no longer be told apart from the game's own.
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$game" --stats "$work/stats.tsv" "$@" >"$work/game.log" 2>&1 &
  game_pid=$!
  wid="" win_h=""
  for _ in $(seq 200); do
    # SDL may replace its first window while it sets up the renderer: only a mapped
    # window whose size can be read counts.
    wid=$(xdotool search --onlyvisible --pid "$game_pid" --name '^Sketchory$' 2>/dev/null | head -n1) || true
    [ -n "$wid" ] && win_h=$(xdotool getwindowgeometry --shell "$wid" 2>/dev/null | sed -n 's/^HEIGHT=//p') || true
    [ -n "$win_h" ] && win_w=$(xdotool getwindowgeometry --shell "$wid" | sed -n 's/^WIDTH=//p')
    [ -n "$win_h" ] && break
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its window opened: $(tail -n 5 "$work/game.log")"
    sleep 0.1
  done
  [ -n "$win_h" ] || fail "no game window after 20 s"
  xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
}

game_running() { kill -0 "$game_pid" 2>/dev/null; }

# Ends the game as the desktop asks a program to (SDL turns SIGTERM into a quit) and
# waits for it to finish writing its drawings and statistics.
stop_game() {
  kill -TERM "$game_pid" 2>/dev/null || true
  for _ in $(seq 300); do game_running || break; sleep 0.05; done
  game_running && fail "the game did not end within 15 s of being asked to"
  wait "$game_pid" || fail "the game ended with status $?: $(tail -n 5 "$work/game.log")"
  game_pid=""
}

# xdotool, noting when it was started: its event reaches the X server between then and
# its return, which event writes down.
send() { sent_at=${EPOCHREALTIME:-$(date +%s.%N)}; sent_at=${sent_at/,/.}; xdotool "$@"; }
event() { printf '%s\t%s\t%s\n' "$(now)" "$*" "${sent_at:-}" >>"$work/events.tsv"; }
xy() { echo "$1 $((win_h - 1 - $2))"; }  # lower-left origin to X's upper-left

# Interface layouts are written in units of a canvas 1008 units high that scales with the
# screen's height; ui X Y gives the window pixel of a point X, Y units from the screen's centre.
ui() { echo "$((win_w / 2 + $1 * win_h / 1008)) $((win_h / 2 + $2 * win_h / 1008))"; }

tap() {  # X Y
  xdotool mousemove --window "$wid" $(xy "$1" "$2")
  sleep 0.05
  send mousedown 1
  event "down $1 $2"
  sleep 0.08
  send mouseup 1
  event "up $1 $2"
}

# A finger stroke: down at the first point, moves through the others ~30 ms apart, up.
stroke() {  # X1 Y1 X2 Y2 ...
  xdotool mousemove --window "$wid" $(xy "$1" "$2")
  sleep 0.05
  send mousedown 1
  event "down $1 $2"
  shift 2
  local x y
  while [ $# -ge 2 ]; do
    x=$1 y=$2
    shift 2
    sleep 0.03
    send mousemove --window "$wid" $(xy "$x" "$y")
    event "move $x $y"
  done
  sleep 0.03
  send mouseup 1
  event "up $x $y"
}

key() { send key --clearmodifiers "$1"; event "key $1"; }

# The window's picture as a person sees it.
shot() {  # NAME -> $work/shots/NAME.png
  mkdir -p "$work/shots"
  import -window "$wid" "$work/shots/$1.png"
}

# "R G B" of each point of a picture, one line per point.
pixels() {  # NAME X1 Y1 X2 Y2 ...
  local file="$work/shots/$1.png" fmt=""
  shift
  while [ $# -ge 2 ]; do
    fmt+="%[fx:int(255*p{$1,$((win_h - 1 - $2))}.r)] %[fx:int(255*p{$1,$((win_h - 1 - $2))}.g)] %[fx:int(255*p{$1,$((win_h - 1 - $2))}.b)]\n"
    shift 2
  done
  convert "$file" -format "$fmt" info:
}

# True when a pixel is within TOLERANCE of the colour on every channel.
near() {  # "R G B" R G B TOLERANCE
  local r g b
  read -r r g b <<<"$1"
  local t=$5
  [ $((r > $2 ? r - $2 : $2 - r)) -le "$t" ] && [ $((g > $3 ? g - $3 : $3 - g)) -le "$t" ] &&
    [ $((b > $4 ? b - $4 : $4 - b)) -le "$t" ]
}

# The last frame's active scene, from the statistics rows.
current_scene() { awk -F'\t' 'NF >= 9 && $1 ~ /^[0-9]+$/ { s = $9 } END { print s }' "$work/stats.tsv" 2>/dev/null; }

wait_for_scene() {  # NAME SECONDS
  local deadline=$(($(date +%s) + $2))
  while [ "$(current_scene)" != "$1" ]; do
    game_running || fail "the game ended while waiting for \"$1\": $(tail -n 5 "$work/game.log")"
    [ "$(date +%s)" -lt "$deadline" ] || fail "\"$1\" not reached within $2 s (last scene: \"$(current_scene)\")"
    sleep 0.1
  done
}

# Waits until two pictures 0.3 s apart are the same (fades, glides and fills are over),
# looking only at REGION (ImageMagick geometry, WxH+X+Y from the top-left) when given:
# idle animations elsewhere never stop.
wait_still() {  # NAME SECONDS [REGION]
  local deadline=$(($(date +%s) + $2)) diff crop=()
  [ -n "${3:-}" ] && crop=(-crop "$3" +repage)
  shot "$1"
  while :; do
    sleep 0.3
    mv "$work/shots/$1.png" "$work/shots/$1-before.png"
    shot "$1"
    convert "$work/shots/$1-before.png" "${crop[@]}" "$work/shots/$1-a.png"
    convert "$work/shots/$1.png" "${crop[@]}" "$work/shots/$1-b.png"
    diff=$(compare -metric AE "$work/shots/$1-a.png" "$work/shots/$1-b.png" null: 2>&1) || true
    rm -f "$work/shots/$1-before.png" "$work/shots/$1-a.png" "$work/shots/$1-b.png"
    [ "$diff" = "0" ] && return 0
    [ "$(date +%s)" -lt "$deadline" ] || fail "the screen kept changing for $2 s ($diff pixels between pictures)"
  done
}

# How many pixels of REGION are close to a colour.
count_colour() {  # NAME REGION "rgb(R,G,B)" FUZZ%
  convert "$work/shots/$1.png" -crop "$2" +repage -alpha off -fuzz "$4" -fill black +opaque "$3" \
    -fill white -opaque "$3" -format '%[fx:int(mean * w * h + 0.5)]' info:
}

# Stroke latency: for each pointer press sent, the time until the end of the frame that
# took it in (the first frame after the press whose pointer went down, and before the next
# press was sent; a press no frame took in is counted apart). The press reached the X
# server between the start of the xdotool that sent it and its return, so each figure is
# given as a range: from xdotool's return (at least 0) to from its start.
stroke_latency() {
  awk -F'\t' '
    FNR == NR { if ($2 ~ /^down /) { ++n; back[n] = $1; sent[n] = ($3 != "" ? $3 : $1) }; next }
    NF >= 9 && $1 ~ /^[0-9]+$/ && $8 == "down" { frames[++m] = $3 }
    END {
      j = 1
      for (i = 1; i <= n; ++i) {
        while (j <= m && frames[j] < sent[i]) ++j
        if (j > m || (i < n && frames[j] >= sent[i + 1])) { ++missed; continue }
        hi = (frames[j] - sent[i]) * 1000; lo = (frames[j] - back[i]) * 1000; if (lo < 0) lo = 0
        ++k; sumHi += hi; sumLo += lo
        if (hi > worstHi) worstHi = hi
        if (lo > worstLo) worstLo = lo
      }
      if (k) printf "%d presses, mean %.1f-%.1f ms, worst %.1f-%.1f ms from the press to the end of the frame that took it", k, sumLo / k, sumHi / k, worstLo, worstHi
      if (missed) printf "; %d not taken in", missed
      printf "\n"
    }' "$work/events.tsv" "$work/stats.tsv"
}

# Reads a digit drawn in REGION of a picture by comparing its shape with the digits 0-9
# drawn elsewhere on the same picture (the keys of a keypad): each glyph is cut out by its
# colour, trimmed and scaled to one size, and the closest one wins.
glyph() {  # NAME REGION "rgb(...)" FUZZ OUT
  convert "$work/shots/$1.png" -crop "$2" +repage -alpha off -fuzz "$4" -fill black -opaque "$3" \
    -fill white +opaque black -trim +repage -resize '30x45!' "$5"
}
read_digit() {  # NAME REGION INK_COLOUR KEY_COLOUR KEY_REGION_0 ... KEY_REGION_9
  local name=$1 region=$2 ink=$3 key=$4 best="" best_score="" score j
  shift 4
  glyph "$name" "$region" "$ink" 25% "$work/glyph.png"
  for j in 0 1 2 3 4 5 6 7 8 9; do
    glyph "$name" "$1" "$key" 10% "$work/key-$j.png"
    shift
    score=$(compare -metric RMSE "$work/glyph.png" "$work/key-$j.png" null: 2>&1 | cut -d' ' -f1) || true
    if [ -z "$best" ] || awk -v a="$score" -v b="$best_score" 'BEGIN { exit !(a < b) }'; then
      best=$j best_score=$score
    fi
  done
  echo "$best"
}

# The white areas of REGION of a picture, of at least MIN pixels, largest first, one line
# each: "X Y AREA", X Y a point well inside the area (lower-left origin). Areas are found
# as connected components of pure white; the point is the one nearest the area's centroid
# whose neighbours 4 pixels away are in the area too, so a curved or ring-shaped area is
# tapped inside itself.
white_areas() {  # NAME REGION(WxH+X+Y) MIN
  local w h x0 y0
  IFS='x+' read -r w h x0 y0 <<<"$2"
  convert "$work/shots/$1.png" -crop "$2" +repage -alpha off -fuzz 1% -fill black +opaque white \
    -define connected-components:verbose=true -define connected-components:area-threshold="$3" \
    -connected-components 4 -depth 16 "$work/labels.png" >"$work/areas.txt"
  convert "$work/labels.png" -sample 25% txt:- |
    awk -v x0="$x0" -v y0="$y0" -v H="$win_h" -v min="$3" '
      FNR == NR {
        if ($0 ~ /srgb\(0,0,0\)/ || $2 !~ /^[0-9]+$/ || $5 + 0 < min) next
        split($4, c, ",")
        cx[$2] = c[1]; cy[$2] = c[2]; area[$2] = $5; next
      }
      FNR > 1 { lab[$1, $2] = $3 }
      END {
        for (k in lab) {
          id = lab[k]
          if (!(id in area)) continue
          split(k, p, SUBSEP); x = p[1]; y = p[2]
          if (lab[x - 1, y] != id || lab[x + 1, y] != id || lab[x, y - 1] != id || lab[x, y + 1] != id) continue
          d = (x * 4 + 2 - cx[id]) ^ 2 + (y * 4 + 2 - cy[id]) ^ 2
          if (!(id in best) || d < best[id]) { best[id] = d; bx[id] = x * 4 + 2; by[id] = y * 4 + 2 }
        }
        for (id in bx) printf "%d %d %d\n", x0 + bx[id], H - 1 - (y0 + by[id]), area[id]
      }' FS='[ :]+' "$work/areas.txt" FS='[,: ()]+' - | sort -k3,3nr
}

# The run of white pixels of a picture's row through (X, Y): "X1 X2" (lower-left origin).
white_run() {  # NAME X Y
  convert "$work/shots/$1.png" -crop "${win_w}x1+0+$((win_h - 1 - $3))" +repage txt:- |
    awk -v x="$2" -F'[,: ()]+' '
      NR > 1 { white[$1] = ($3 >= 250 && $4 >= 250 && $5 >= 250) }
      END { a = x; b = x; while (white[a - 1]) --a; while (white[b + 1]) ++b; print a, b }'
}

# The entries of the open list of the tool bar, top to bottom, from the picture: the list is
# a white column; each entry is a run of rows with colour in them. "Y" lines (lower-left).
list_entries() {  # NAME X_CENTRE
  local half=$((30 * win_h / 1008))
  convert "$work/shots/$1.png" -crop "$((2 * half))x${win_h}+$(($2 - half))+0" +repage -alpha off \
    -scale "1x${win_h}!" txt:- |
    awk -v H="$win_h" -v min="$((40 * win_h / 1008))" -F'[,: ()]+' '
      NR > 1 {
        y = $2; white = ($3 >= 245 && $4 >= 245 && $5 >= 245)
        if (white) { inside = 1; if (top != "" && y - top >= min) print H - 1 - int((top + y - 1) / 2); top = "" }
        else if (inside && top == "") top = y
      }'
}

# How many body parts the game counts as done, from the analytics log in the data folder.
steps_done() { grep -c '"event":"Step_completed"' "$data/analytics.jsonl" 2>/dev/null || true; }
