#!/usr/bin/env bash
# The menus in a real window under Xvfb, driven as a player would: xdotool clicks widgets found
# by their paths in --ui-tree. The first launch's run goes back home through its back button and
# the pause panel's Home; the home screen's focused song plays and comes back the same way; Escape
# on the home screen quits.
set -u
bin="$1"
fail() { echo "FAIL: $*"; [ -n "${log:-}" ] && tail -30 "$log"; [ -n "${data:-}" ] && tail -5 "$data/err"; exit 1; }
for tool in xvfb-run xdotool python3; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup-deps installs it)"
done
if [ -z "${TT_IN_XVFB:-}" ]; then
  TT_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x1200x24" bash "$0" "$@"
fi
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy
# Ads load too late for the cold start's app-open ad, so nothing covers the screens.
export TEMPOTRAIL_ADS_LOAD_DELAY_SECONDS=30
data=$(mktemp -d)
tree="$data/tree.json"
log="$data/log"
trap '[ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; rm -rf "$data"' EXIT

"$bin" --ui-log --ui-tree "$tree" --data-dir "$data" >"$log" 2>"$data/err" &
pid=$!
wid=$(timeout 10 xdotool search --sync --name "^Tempo Trail$" | head -1)
[ -n "$wid" ] || fail "no game window"

# Prints "x y", the window pixel at the centre of the first shown widget whose path holds $1,
# when the top screen is $2; nothing otherwise.
find_widget() {
  python3 - "$tree" "$1" "$2" <<'PY' 2>/dev/null
import json, sys
tree = json.load(open(sys.argv[1]))
if tree["screens"] and tree["screens"][-1] == sys.argv[3]:
    for w in tree["widgets"]:
        if sys.argv[2] in w["path"]:
            x, y, width, height = w["rect"]
            print(x + width // 2, y + height // 2)
            break
PY
}
# Waits (at most $3 seconds) for the widget on the top screen, then clicks it.
click() {
  local at=""
  for _ in $(seq $(($3 * 20))); do
    at=$(find_widget "$1" "$2")
    [ -n "$at" ] && break
    kill -0 "$pid" 2>/dev/null || fail "the game quit"
    sleep 0.05
  done
  [ -n "$at" ] || fail "no '$1' on $2: $(cat "$tree" 2>/dev/null | head -c 600)"
  set -- $at
  xdotool mousemove --window "$wid" "$1" "$2" click 1
}
wait_log() {
  for _ in $(seq $(($2 * 20))); do
    grep -qx "$1" "$log" && return 0
    sleep 0.05
  done
  fail "no '$1' in the log"
}

# The first launch: straight into a run, then back home by the back button and the pause panel.
wait_log "ui: show UIGameplay" 15
click "UIGameplay/BackButton" UIGameplay 5
wait_log "ui: click UIGameplay/BackButton" 5
click "UIPause/Card/HomeButton" UIPause 5
wait_log "ui: show UIHome" 5
# The home screen's focused song into a run and back.
sleep 1
click "Song Neon Skyline/Content/PlayButton" UIHome 5
wait_log "ui: show UILoading" 5
for _ in $(seq 200); do [ "$(grep -cx 'ui: show UIGameplay' "$log")" -ge 2 ] && break; sleep 0.05; done
[ "$(grep -cx 'ui: show UIGameplay' "$log")" -ge 2 ] || fail "the song's run did not start"
click "UIGameplay/BackButton" UIGameplay 5
click "UIPause/Card/HomeButton" UIPause 5
for _ in $(seq 100); do [ "$(grep -cx 'ui: show UIHome' "$log")" -ge 3 ] && break; sleep 0.05; done
[ "$(grep -cx 'ui: show UIHome' "$log")" -ge 3 ] || fail "not back home after the second run"

# Escape on the home screen closes the game.
sleep 0.5
xdotool windowfocus --sync "$wid" 2>/dev/null
xdotool key --window "$wid" Escape
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$pid" 2>/dev/null && fail "Escape on the home screen did not quit"
wait "$pid" || fail "the game exited with $?"
pid=""
echo "ok"
