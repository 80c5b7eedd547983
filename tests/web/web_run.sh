#!/usr/bin/env bash
# The web build in headless Chromium, served by `tempotrail serve --web` with the songs: the bot's
# run of a built-in song prints the same JSON result as the desktop autoplay, the page shows the
# run (the window smoke test's regions), a second load of the page in a new browser on the
# same profile finds the preferences the run saved, and a third, turned and resized, lays the game
# out in the new size and inside the safe area.
#   tests/web/web_run.sh BIN SONG_FOLDER WEB_BUILD
set -u
bin=$1 songs=$2 web=$3
here="$(cd "$(dirname "$0")" && pwd)"
out=$(mktemp -d)
server_pid=""
# TT_KEEP=1 keeps the page's console, screenshots and data for a look.
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null
  if [ -n "${TT_KEEP:-}" ]; then echo "kept $out"; else rm -rf "$out"; fi
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -f "$out/console.txt" ] && tail -20 "$out/console.txt"; exit 1; }
# shellcheck source=../../scripts/lib/song_server.bash
. "$here/../../scripts/lib/song_server.bash"
song="Neon Skyline"

start_song_server "$bin" "$songs" 0 "$out/server.log" --web "$web" || fail "no server"
server_pid=$song_server_pid
# The server answers the page's files with their types, compressed where the client takes it.
type=$(curl -s -o /dev/null -w '%{content_type}' "${song_server_url}tempotrail.wasm")
[ "$type" = "application/wasm" ] || fail "the wasm is served as '$type'"
encoding=$(curl -s -o /dev/null -D - -H 'Accept-Encoding: gzip' "${song_server_url}" | tr -d '\r' | sed -n 's/^Content-Encoding: //Ip')
[ "$encoding" = "gzip" ] || fail "the page is not sent compressed ('$encoding')"

node --experimental-websocket "$here/web_run.mjs" "${song_server_url%/}" "$out" "$song" || fail "the page did not finish"

grep -q '^tempotrail: exit 0$' "$out/console.txt" || fail "the run did not exit 0"
json=$(grep -m1 '^{"song":' "$out/console.txt") || fail "no JSON result line"
echo "$json"
python3 - "$json" "$song" <<'PY' || fail "the JSON result"
import json, sys
r = json.loads(sys.argv[1])
keys = ["song", "version", "tiles", "landed", "perfect", "great", "cool", "score", "rank", "result", "diedAtTile",
        "revives", "levelSeconds", "frames", "wallMs", "speed"]
assert list(r) == keys, list(r)
assert r["song"] == sys.argv[2] and r["result"] == "finished" and r["diedAtTile"] is None, r
# In real time at a software renderer's frame rate a landing may come a frame off Perfect.
assert r["tiles"] > 20 and r["landed"] == r["tiles"] == r["perfect"] + r["great"] + r["cool"], r
assert r["perfect"] >= 0.9 * r["tiles"], r
assert r["levelSeconds"] > 10 and r["frames"] > 100, r
PY
grep -E '^tempotrail: first frame|^(draw calls|frame CPU time|(run )?frame interval|audio clock)' "$out/console.txt"

# The page mid-run shows the scene: sky above, road below, the character and its tiles between.
# The page is 270x540 (a quarter of the desktop test's pixels, so the software renderer keeps a
# playable frame rate): the desktop test's counts, quartered.
shot="$out/shot-8.png"
[ -f "$shot" ] || fail "no screenshot 8 s after the first frame"
probe=$(python3 "$here/../app/scene_probe.py" "$shot") || fail "the screenshot does not decode"
echo "$probe"
echo "$probe" | grep -q "^size 270 540$" || fail "size"
count() { echo "$probe" | sed -n "s/^$1 .*$2 \([0-9]*\).*/\1/p"; }
(( $(count top sky) > 7000 )) || fail "the top is not sky"
(( $(count bottom road) > 8750 )) || fail "the bottom is not road"
(( $(count middle road) > 1250 )) || fail "the road does not reach the middle"
(( $(count middle character) > 100 )) || fail "no character in the middle"
(( $(count middle tile) > 100 )) || fail "no tiles in the middle"
(( $(echo "$probe" | sed -n 's/^colours //p') > 50 )) || fail "too few colours: not the scene"

# What the run saved is what the second load found.
dump() { sqlite3 "$1/prefs.db" "SELECT k || '=' || v FROM kv ORDER BY k"; }
first=$(dump "$out/first") || fail "the run saved no preferences"
second=$(dump "$out/second") || fail "the second load found no preferences"
[ "$(echo "$first" | grep -c .)" -gt 3 ] || fail "too few preferences saved: $first"
[ "$first" = "$second" ] || fail "the second load found other preferences: $(diff <(echo "$first") <(echo "$second") | head)"

# Turned and resized, the page's canvas takes the new size (the whole viewport held upright, a 1:2
# column in a wider one) and the top screen's buttons keep out of the safe-area insets.
python3 - "$out/layout.json" <<'PY' || fail "the layout of a resized page"
import json, sys
steps = json.load(open(sys.argv[1]))
assert len(steps) == 4, steps
for s in steps:
    w, h, insets = s["width"], s["height"], s["insets"]
    cw, ch = (w, h) if w * 4 <= h * 3 else (h // 2, h)
    assert s["canvas"] == [cw, ch], (w, h, s["canvas"])
    left, top = s["box"]
    safe_top = max(0, insets.get("top", 0) - top)
    safe_bottom = ch - max(0, top + ch - (h - insets.get("bottom", 0)))
    safe_left = max(0, insets.get("left", 0) - left)
    safe_right = cw - max(0, left + cw - (w - insets.get("right", 0)))
    screen = s["tree"]["screens"][-1]
    widgets = [x for x in s["tree"]["widgets"] if x["path"].startswith(screen + "/")]
    assert widgets, (screen, s["tree"])
    for x in widgets:
        rx, ry, rw, rh = x["rect"]
        assert rx >= safe_left - 1 and rx + rw <= safe_right + 1, (w, h, x)
        assert ry >= safe_top - 1 and ry + rh <= safe_bottom + 1, (w, h, x)
    # Not merely inside: the screen reaches up to the safe area's top.
    highest = min(x["rect"][1] for x in widgets)
    assert highest < safe_top + 0.12 * (safe_bottom - safe_top), (w, h, screen, highest, safe_top)
    print(f"{w}x{h} insets {insets}: canvas {cw}x{ch}, {screen} within y {safe_top}..{safe_bottom}")
PY
echo "ok"
