#!/usr/bin/env bash
# The game under Xvfb, steered by a real mouse: after the countdown xdotool presses (which starts
# the run), drags right and then left, and the character's lateral position, as --print-steering
# reports it each frame, rises with the first drag and falls with the second. A drag this quick
# misses tiles and the run may end soon after; only the frames of the playing run count.
source "$(dirname "$0")/lib.sh"
window_test 1024x1200 "$@" -- xdotool
bin="$1"
# A first launch's app-open ad would cover the run, and presses on an ad never steer.
export TEMPOTRAIL_ADS_LOAD_DELAY_SECONDS=30
data="$work"
out="$data/out"
fail_tails=("$out:40")

launch "$out" "$data/err" "$bin" --print-steering --seed 1 --data-dir "$data"
# Polls (every 20 ms, at most the given seconds) until the awk program over the frames says yes.
until_frames() { poll "$1" "$out" "$2"; }
wait_window
until_frames 10 '/^steering ready/ { found = 1 } END { exit !found }' || fail "the countdown never ended"

# The latest x of the playing run (the run's frames only; a lost run freezes it anyway).
playing_x() { awk '$2 == "playing" { x = $4 } END { print x }' "$out"; }
frames() { wc -l <"$out"; }

# Window coordinates: the window is 540 px wide; 30 px of drag move the target by ~0.14.
xdotool mousemove --window "$wid" 200 700
xdotool mousedown --window "$wid" 1
for step in 1 2 3 4 5; do xdotool mousemove --window "$wid" $((200 + 30 * step)) 700; sleep 0.02; done
# The smoothing lags: give it until the position passes 0.3.
until_frames 3 '$2 == "playing" && $4 > 0.3 { found = 1 } END { exit !found }' \
  || fail "the character did not follow the drag to the right"
right_end=$(frames)
for step in 1 2 3 4 5 6 7 8 9 10; do xdotool mousemove --window "$wid" $((350 - 30 * step)) 700; sleep 0.02; done
until_frames 3 "NR > $right_end && \$2 != \"playing\" { stop = 1 }
                NR > $right_end && !stop && \$2 == \"playing\" && \$4 < 0.1 { found = 1 } END { exit !found }" \
  || fail "the character did not follow the drag to the left"
xdotool mouseup --window "$wid" 1

# The whole story, frame by frame while playing: up to the peak x rises, then it falls.
awk '$2 == "playing" { print $4 }' "$out" | awk '
  NR == 1 { first = $1 }
  { x[NR] = $1; if ($1 > peak || NR == 1) { peak = $1; at = NR } }
  END {
    if (first > 0.05 || first < -0.05) { print "started at " first; exit 1 }
    for (i = 2; i <= at; i++) if (x[i] < x[i - 1] - 1e-4) { print "fell on the way right at frame " i; exit 1 }
    low = peak; for (i = at + 1; i <= NR; i++) if (x[i] < low) low = x[i]
    printf "first %.3f, peak %.3f after %d frames, then down to %.3f\n", first, peak, at, low
    exit !(peak > 0.3 && low < 0.1)
  }' || fail "the lateral positions do not follow the drags"
echo "ok"
