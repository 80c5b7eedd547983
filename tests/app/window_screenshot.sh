#!/usr/bin/env bash
# The game in a window under SDL's offscreen driver (no X): the renderer's test scene, saved as a
# PNG at 0.5 s of game time, shows the sky, the road, a red tile, the yellow ball, the coin and the
# progress bar where they belong; --stats reports the frame; bad options exit 2.
set -u
bin="$1"
here="$(cd "$(dirname "$0")" && pwd)"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
export SDL_VIDEODRIVER=offscreen

out=$("$bin" --render-test --screenshot "$data/shot.png" --at 0.5 --stats --data-dir "$data" 2>"$data/err") \
  || fail "window run exited $?: $(cat "$data/err")"
echo "$out" | grep -q "^screenshot: $data/shot.png at 0.5" || fail "no screenshot line: $out"
echo "$out" | grep -Eq "^draw calls per frame: mean [0-9.]+, max [0-9]+" || fail "no draw call stats: $out"
echo "$out" | grep -Eq "^frame CPU time \(ms\): p50 [0-9.]+, p90 [0-9.]+, p99 [0-9.]+" || fail "no frame time stats"
audio=$(echo "$out" | grep -E "^audio clock error \(ms\): rms [0-9.]+, mean [-+][0-9.]+, p99 [0-9.]+, max [0-9.]+ \(audio: .* device\)$") \
  || fail "no audio clock error: $out"
# With no sound device the null device hears everything at once: no error beyond rounding.
if [[ "$audio" == *"(audio: null device)" ]]; then
  max=$(echo "$audio" | sed -n 's/.*max \([0-9.]*\),.*/\1/p')
  awk -v m="$max" 'BEGIN { exit !(m <= 0.05) }' || fail "the null device's clock is off: $audio"
fi
max_calls=$(echo "$out" | sed -n 's/^draw calls per frame: mean .*, max \([0-9]*\)$/\1/p')
[ "$max_calls" -le 40 ] || fail "$max_calls draw calls in a frame"

probe=$(python3 "$here/png_probe.py" "$data/shot.png" 10,10 140,555 270,545 337,71 270,1000 100,1028) \
  || fail "the screenshot does not decode"
echo "$probe" | grep -q "^size 540 1080$" || fail "size: $probe"
colour() { echo "$probe" | sed -n "s/^at $1 //p"; }
# name x,y test-on-r-g-b
check() {
  read -r r g b <<<"$(colour "$2")"
  (( $3 )) || fail "$1 at $2 is $r $g $b"
}
check sky 10,10 'r == 140 && g == 191 && b == 242'
check "red tile" 140,555 'r > 200 && g < 140 && b < 160'
check ball 270,545 'r > 200 && g > 200 && b < 120'
check coin 337,71 'r > 200 && g > 150 && b < 90'
check road 270,1000 'r < 140 && b > r && b < 180'
check "progress bar" 100,1028 'r > 220 && g > 220 && b > 220'
colours=$(echo "$probe" | sed -n 's/^colours //p')
[ "$colours" -gt 50 ] || fail "only $colours colours: not the scene"

# Without --at the first frame is saved: the game does not wait for a touch that never comes.
"$bin" --screenshot "$data/first.png" --frames 30 --data-dir "$data" >/dev/null 2>"$data/err" \
  || fail "the first frame was not saved: $(cat "$data/err")"
python3 "$here/png_probe.py" "$data/first.png" 10,10 | grep -q "^size 540 1080$" || fail "the first frame does not decode"

# Quitting before the screenshot's level time (the game waits for the player's first touch) is a
# failure, not a silent success.
"$bin" --screenshot "$data/late.png" --at 0 --frames 30 --data-dir "$data" >/dev/null 2>"$data/err"
[ $? -eq 1 ] || fail "a run that ended before --at did not fail"
grep -q "before the screenshot" "$data/err" || fail "no reason for the missing screenshot"
[ ! -e "$data/late.png" ] || fail "a screenshot appeared anyway"

for bad in "--screenshot" "--at 3" "--screenshot x.png --at soon" "--screenshot x.png --at -1" \
           "--headless --screenshot x.png"; do
  # shellcheck disable=SC2086
  "$bin" $bad --data-dir "$data" >/dev/null 2>"$data/err"
  rc=$?
  [ $rc -eq 2 ] || fail "'$bad' exited $rc, not 2"
  grep -q "tempotrail:" "$data/err" || fail "'$bad' printed no error"
done
echo "ok"
