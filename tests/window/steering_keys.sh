#!/usr/bin/env bash
# The game under Xvfb, steered by the keyboard: after the countdown, holding Right starts the run
# and moves the character right, and holding A then moves it left, as
# --print-steering reports the lateral position each frame.
set -u
bin="$1"
fail() { echo "FAIL: $*"; [ -n "${out:-}" ] && tail -40 "$out"; exit 1; }
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup-deps installs it)"
done
if [ -z "${TT_IN_XVFB:-}" ]; then
  TT_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x1200x24" bash "$0" "$@"
fi
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy
data=$(mktemp -d)
out="$data/out"
trap '[ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; rm -rf "$data"' EXIT

"$bin" --print-steering --seed 1 --data-dir "$data" >"$out" 2>"$data/err" &
pid=$!
until_frames() {
  local seconds=$1 program=$2
  for _ in $(seq $((seconds * 50))); do
    awk "$program" "$out" && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.02
  done
  return 1
}
wid=$(timeout 10 xdotool search --sync --name "^Tempo Trail$" | head -1)
[ -n "$wid" ] || fail "no game window: $(cat "$data/err")"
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
