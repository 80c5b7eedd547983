#!/usr/bin/env bash
# The game under Xvfb, steered by the keyboard: after the countdown, holding Right starts the run
# and moves the character right, and holding A then moves it left, as
# --print-steering reports the lateral position each frame.
source "$(dirname "$0")/lib.sh"
window_test 1024x1200 "$@" -- xdotool
bin="$1"
data="$work"
out="$data/out"
fail_tails=("$out:40")

launch "$out" "$data/err" "$bin" --print-steering --seed 1 --data-dir "$data"
until_frames() { poll "$1" "$out" "$2"; }
wait_window
# Keys go to the window under the pointer (no window manager here).
xdotool mousemove --window "$wid" 270 500
until_frames 10 '/^steering ready/ { found = 1 } END { exit !found }' || fail "the countdown never ended"

xdotool keydown Right
until_frames 3 '$2 == "playing" && $4 > 0.3 { found = 1 } END { exit !found }' \
  || { xdotool keyup Right; fail "holding Right did not start the run and steer right"; }
xdotool keyup Right
right_end=$(wc -l <"$out")
xdotool keydown a
until_frames 3 "NR > $right_end && \$2 == \"playing\" && \$4 < 0 { found = 1 } END { exit !found }" \
  || { xdotool keyup a; fail "holding A did not steer left"; }
xdotool keyup a

# While Right was held the character only went right (the speed itself is checked in the unit tests,
# which own their clock).
head -n "$right_end" "$out" | awk '$2 == "playing" { print $4 }' | awk '
  NR > 1 && $1 < x - 1e-4 { print "went left from " x " to " $1; bad = 1 } { x = $1 } END { exit bad }' \
  || fail "holding Right did not move the character steadily right"
echo "ok"
