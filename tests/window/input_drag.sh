#!/usr/bin/env bash
# A real mouse drag under Xvfb: xdotool presses, drags and releases in the probe's 400x600 window,
# and the SDL input backend reports the press, the held button following the drag and the release
# at the right pixels (origin bottom-left), with no touch made up from the mouse.
source "$(dirname "$0")/lib.sh"
window_test 1024x768 "$@" -- xdotool
probe="$1"
out="$work/out"

launch "$out" /dev/stdout "$probe" 15
for _ in $(seq 100); do grep -q '^ready' "$out" && break; sleep 0.1; done
grep -q '^ready 400 600$' "$out" || fail "the probe did not come up: $(cat "$out")"
wait_window "Tempo Trail input probe"

# Window coordinates (top-left origin): from (100, 500) right and up to (300, 200).
xdotool mousemove --window "$wid" 100 500
sleep 0.2
xdotool mousedown --window "$wid" 1
sleep 0.2
for step in 1 2 3 4 5 6 7 8 9 10; do
  xdotool mousemove --window "$wid" $((100 + 20 * step)) $((500 - 30 * step))
  sleep 0.05
done
sleep 0.2
xdotool mouseup --window "$wid" 1
wait "$pid"
rc=$?
pid=
[ $rc -eq 0 ] || fail "the probe saw no release (exit $rc): $(cat "$out")"

echo "--- probe"; cat "$out"; echo "---"
grep -q '^mouse down 100 100$' "$out" || fail "no press at (100, 100) from the bottom-left"
grep -q '^mouse up 300 400$' "$out" || fail "no release at (300, 400)"
held=$(grep -c '^mouse held' "$out")
[ "$held" -ge 5 ] || fail "only $held drag positions reported"
# The held positions follow the drag: x rises and y rises (upwards from the bottom), never back.
grep '^mouse held' "$out" | awk '
  { if (NR > 1 && ($3 < x || $4 < y)) bad = 1; x = $3; y = $4 }
  { if ($3 < 100 || $3 > 300 || $4 < 100 || $4 > 400) bad = 1 }
  END { exit bad }' || fail "held positions do not follow the drag"
! grep -q '^touch' "$out" || fail "the mouse also came through as a touch"
echo "ok"
