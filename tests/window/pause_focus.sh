#!/usr/bin/env bash
# A run in a real window under Xvfb pauses when another window takes the focus, as it would when
# the player switches away: the pause panel shows and the level clock stands still; back in the
# window, Resume counts down and the run goes on. --print-steering gives the state and level time
# each frame, --ui-tree the panel's buttons.
set -u
bin="$1"
probe="$2"
fail() { echo "FAIL: $*"; [ -n "${out:-}" ] && tail -25 "$out"; [ -n "${data:-}" ] && tail -5 "$data/err"; exit 1; }
for tool in xvfb-run xdotool python3; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup-deps installs it)"
done
if [ -z "${TT_IN_XVFB:-}" ]; then
  TT_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1200x1200x24" bash "$0" "$@"
fi
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy
# No app-open ad covers the run.
export TEMPOTRAIL_ADS_LOAD_DELAY_SECONDS=60
data=$(mktemp -d)
out="$data/out"
tree="$data/tree.json"
trap '[ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; [ -n "${ppid_:-}" ] && kill "$ppid_" 2>/dev/null; rm -rf "$data"' EXIT

"$bin" --print-steering --ui-log --ui-tree "$tree" --seed 1 --data-dir "$data" >"$out" 2>"$data/err" &
pid=$!
wait_for() {  # seconds, awk program over the output
  for _ in $(seq $(($1 * 50))); do
    awk "$2" "$out" && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.02
  done
  return 1
}
last_time() { awk '$1 == "steering" { t = $3; s = $2 } END { print s, t }' "$out"; }
wid=$(timeout 10 xdotool search --sync --name "^Tempo Trail$" | head -1)
[ -n "$wid" ] || fail "no game window"
xdotool mousemove --window "$wid" 270 500
xdotool windowfocus --sync "$wid" 2>/dev/null
wait_for 15 '/^steering ready/ { f = 1 } END { exit !f }' || fail "the countdown never ended"
# A tap of Right starts the run (the character stays near the middle: it pauses before a miss).
xdotool key --window "$wid" Right
wait_for 5 '$1 == "steering" && $2 == "playing" && $3 > 0.3 { f = 1 } END { exit !f }' || fail "the run did not start"

# Another window takes the focus.
"$probe" 20 >"$data/probe" 2>&1 &
ppid_=$!
other=$(timeout 10 xdotool search --sync --name "^Tempo Trail input probe$" | head -1)
[ -n "$other" ] || fail "no second window"
# Beside the game, not over it (there is no window manager to place it).
xdotool windowmove --sync "$other" 700 0 2>/dev/null || xdotool windowmove "$other" 700 0
xdotool windowfocus --sync "$other" 2>/dev/null || xdotool windowactivate "$other"
wait_for 5 '/^ui: show UIPause$/ { f = 1 } END { exit !f }' || fail "losing the focus did not open the pause panel"
wait_for 2 '$1 == "steering" && $2 == "paused" { f = 1 } END { exit !f }' || fail "the run is not paused"
read -r state1 time1 < <(last_time)
sleep 1.5
read -r state2 time2 < <(last_time)
[ "$state2" = paused ] && [ "$time1" = "$time2" ] || fail "the level clock moved while paused: $time1 -> $time2 ($state2)"

# Back in the game, Resume: 3-2-1, then the run goes on.
xdotool windowfocus --sync "$wid" 2>/dev/null
at=$(python3 - "$tree" <<'PY'
import json, sys
for w in json.load(open(sys.argv[1]))["widgets"]:
    if w["path"].endswith("UIPause/Card/ResumeButton"):
        x, y, width, height = w["rect"]
        print(x + width // 2, y + height // 2)
        break
PY
)
[ -n "$at" ] || fail "no Resume button in the tree"
set -- $at
xdotool mousemove --window "$wid" "$1" "$2" click 1
sleep 1
read -r state3 time3 < <(last_time)
[ "$state3" = paused ] && [ "$time3" = "$time2" ] || fail "the countdown did not hold the run: $state3 $time3"
wait_for 5 "\$1 == \"steering\" && \$2 == \"playing\" && \$3 > $time2 + 0.5 { f = 1 } END { exit !f }" \
  || fail "the run did not go on after the countdown: $(grep -c "ui: click" "$out") clicks, $(grep "^ui:" "$out" | tail -3 | tr "\n" " ")"
echo "ok: paused at level time $time2, went on after the countdown"
