#!/usr/bin/env bash
# The bot's run of a built-in song drawn in a window under SDL's offscreen driver (no X): the frame
# saved at 5 s of level time shows the sky above, the road below, and the character and its tiles
# in between; --stats reports at most 40 draw calls a frame and the audio clock error; the window
# options need --window.
set -u
bin="$1"
here="$(cd "$(dirname "$0")" && pwd)"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

out=$("$bin" autoplay --window --song "Neon Skyline" --seed 1 --screenshot "$data/shot.png" --at 5 --stats \
      --data-dir "$data" 2>"$data/err") || fail "windowed autoplay exited $?: $(cat "$data/err")"
echo "$out" | grep -Eq "^screenshot: $data/shot.png at 5\.0[0-9]* s$" || fail "no screenshot at level time 5: $out"
max_calls=$(echo "$out" | sed -n 's/^draw calls per frame: mean .*, max \([0-9]*\)$/\1/p')
[ -n "$max_calls" ] && [ "$max_calls" -le 40 ] || fail "draw calls: $out"
echo "$out" | grep -Eq "^frame CPU time \(ms\): p50 [0-9.]+, p90 [0-9.]+, p99 [0-9.]+" || fail "no frame times: $out"
# The dummy driver's callbacks come on a timer, so it has a clock error (a stalled frame makes a
# large one); p99 never above the max.
read -r err_p99 err_max <<<"$(echo "$out" | sed -n 's/^audio clock error (ms): rms [0-9.]*, mean [-+][0-9.]*, p99 \([0-9.]*\), max \([0-9.]*\) (audio: SDL dummy device)$/\1 \2/p')"
[ -n "${err_max:-}" ] || fail "no audio clock error on the SDL dummy device: $out"
awk -v m="$err_max" -v p="$err_p99" 'BEGIN { exit !(p <= m) }' || fail "audio clock error: max $err_max, p99 $err_p99"

probe=$(python3 "$here/scene_probe.py" "$data/shot.png") || fail "the screenshot does not decode"
echo "$probe"
echo "$probe" | grep -q "^size 540 1080$" || fail "size"
count() { echo "$probe" | sed -n "s/^$1 .*$2 \([0-9]*\).*/\1/p"; }
# Each band holds 43740 sampled pixels.
# The horizon lies at about a quarter of the height: the top band is sky and scenery down to it.
(( $(count top sky) > 28000 )) || fail "the top is not sky"
(( $(count bottom road) > 35000 )) || fail "the bottom is not road"
(( $(count middle road) > 5000 )) || fail "the road does not reach the middle"
(( $(count middle character) > 400 )) || fail "no character in the middle"
(( $(count middle tile) > 400 )) || fail "no tiles in the middle"
(( $(echo "$probe" | sed -n 's/^colours //p') > 50 )) || fail "too few colours: not the scene"

# The window's options without the window are a usage error.
"$bin" autoplay --song "Neon Skyline" --screenshot "$data/x.png" --data-dir "$data" >/dev/null 2>"$data/err"
[ $? -eq 2 ] || fail "--screenshot without --window did not exit 2"
grep -q "need --window" "$data/err" || fail "no reason given: $(cat "$data/err")"
echo "ok"
