#!/usr/bin/env bash
# A run in a real window under Xvfb pauses when another window takes the focus, as it would when
# the player switches away: the pause panel shows and the level clock stands still; back in the
# window, Resume counts down and the run goes on. --print-steering gives the state and level time
# each frame, --ui-tree the panel's buttons.
source "$(dirname "$0")/lib.sh"
window_test 1200x1200 "$@" -- xdotool python3
bin="$1"
probe="$2"
# No app-open ad covers the run.
export TEMPOTRAIL_ADS_LOAD_DELAY_SECONDS=60
data="$work"
out="$data/out"
tree="$data/tree.json"
fail_tails=("$out:25" "$data/err:5")

launch "$out" "$data/err" "$bin" --print-steering --ui-log --ui-tree "$tree" --seed 1 --data-dir "$data"
wait_for() { poll "$1" "$out" "$2"; }  # SECONDS AWK-PROGRAM
last_time() { awk '$1 == "steering" { t = $3; s = $2 } END { print s, t }' "$out"; }
wait_window
xdotool mousemove --window "$wid" 270 500
xdotool windowfocus --sync "$wid" 2>/dev/null
wait_for 15 '/^steering ready/ { f = 1 } END { exit !f }' || fail "the countdown never ended"
# A tap of Right starts the run (the character stays near the middle: it pauses before a miss).
xdotool key --window "$wid" Right
wait_for 5 '$1 == "steering" && $2 == "playing" && $3 > 0.3 { f = 1 } END { exit !f }' || fail "the run did not start"

# Another window takes the focus.
"$probe" 20 >"$data/probe" 2>&1 &
more_pids+=($!)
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
click "UIPause/Card/ResumeButton"
sleep 1
read -r state3 time3 < <(last_time)
[ "$state3" = paused ] && [ "$time3" = "$time2" ] || fail "the countdown did not hold the run: $state3 $time3"
wait_for 5 "\$1 == \"steering\" && \$2 == \"playing\" && \$3 > $time2 + 0.5 { f = 1 } END { exit !f }" \
  || fail "the run did not go on after the countdown: $(grep -c "ui: click" "$out") clicks, $(grep "^ui:" "$out" | tail -3 | tr "\n" " ")"
echo "ok: paused at level time $time2, went on after the countdown"
