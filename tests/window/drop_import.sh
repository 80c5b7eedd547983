#!/usr/bin/env bash
# A file dropped on a real window under Xvfb (SDL_DROPFILE through the event queue, as the
# desktop sends it): the song is imported while the home screen shows its progress, listed in
# MORE, and deleted again through its row's DELETE and the confirmation; a file that is not audio
# says so and adds nothing.
set -u
bin="$1"
fail() { echo "FAIL: $*"; [ -n "${log:-}" ] && tail -30 "$log"; exit 1; }
for tool in xvfb-run xdotool python3 sqlite3 openssl; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup-deps installs it)"
done
if [ -z "${TT_IN_XVFB:-}" ]; then
  TT_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x1200x24" bash "$0" "$@"
fi
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy
export TEMPOTRAIL_ADS_LOAD_DELAY_SECONDS=30
dir=$(mktemp -d)
data="$dir/data"
tree="$dir/tree.json"
log="$dir/log"
trap '[ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; rm -rf "$dir"' EXIT

# A returning player: the first launch's run is behind them, so the game opens on the home screen.
"$bin" --headless --frames 5 --data-dir "$data" >/dev/null 2>&1 || fail "the first launch failed"
root=$(cd "$(dirname "$bin")/.." && pwd)
setting() { python3 -c "import json, sys; print(json.load(open(sys.argv[1]))[sys.argv[2]])" "$root/assets/resources/settings.json" "$1"; }
no=$(printf 'F\0a\0l\0s\0e\0' | openssl enc -des-cbc -provider legacy -provider default \
  -K "$(setting prefsCipherKey)" -iv "$(setting prefsCipherIv)" | openssl base64 -A) || fail "openssl cannot encipher"
sqlite3 "$data/prefs.db" "INSERT OR REPLACE INTO kv VALUES ('GamePref_FirstPlay', '$no')"

# 30 s at 120 bpm: a kick on every beat, a softer hat between.
python3 - "$dir/Click Track.wav" <<'PY'
import math, random, struct, sys, wave
sr, seconds, beat = 22050, 30, 0.5
random.seed(1)
samples = [0.0] * (sr * seconds)
for k in range(int(seconds / beat)):
    for offset, kick in ((0.0, True), (beat / 2, False)):
        start = int((k * beat + offset) * sr)
        for i in range(int(0.12 * sr)):
            if start + i >= len(samples): break
            t = i / sr
            v = 0.8 * math.sin(2 * math.pi * 60 * t) * math.exp(-t * 30) if kick else 0.2 * random.uniform(-1, 1) * math.exp(-t * 80)
            samples[start + i] += v
with wave.open(sys.argv[1], "wb") as w:
    w.setnchannels(1); w.setsampwidth(2); w.setframerate(sr)
    w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 32000)) for s in samples))
PY
echo "these are words, not music" >"$dir/not audio.mp3"

"$bin" --ui-log --ui-tree "$tree" --data-dir "$data" --drop "$dir/Click Track.wav" --drop "$dir/not audio.mp3" >"$log" 2>&1 &
pid=$!
wid=$(timeout 10 xdotool search --sync --name "^Tempo Trail$" | head -1)
[ -n "$wid" ] || fail "no game window"

wait_log() {
  for _ in $(seq $(($2 * 20))); do
    grep -qF "$1" "$log" && return 0
    kill -0 "$pid" 2>/dev/null || fail "the game quit"
    sleep 0.05
  done
  fail "no '$1' in the log"
}
find_widget() {
  python3 - "$tree" "$1" <<'PY' 2>/dev/null
import json, sys
tree = json.load(open(sys.argv[1]))
if tree["screens"] and tree["screens"][-1] == "UIHome":
    for w in tree["widgets"]:
        if sys.argv[2] in w["path"]:
            x, y, width, height = w["rect"]
            print(x + width // 2, y + height // 2)
            break
PY
}
click() {
  local at=""
  for _ in $(seq 100); do
    at=$(find_widget "$1")
    [ -n "$at" ] && break
    sleep 0.05
  done
  [ -n "$at" ] || fail "no '$1' on the home screen"
  set -- $at
  xdotool mousemove --window "$wid" "$1" "$2" click 1
}

wait_log "Own songs: importing $dir/Click Track.wav" 20
wait_log "Own songs: imported Click Track.wav as Click Track - Unknown" 30
[ -f "$data/Musics/Click Track - Unknown" ] && [ -f "$data/Musics/Click Track - Unknown - demo" ] || fail "no packages in the library"
grep -q '"Click Track - Unknown"' "$data/library.json" || fail "not in library.json"
wait_log "Own songs: cannot import not audio.mp3" 20

sleep 1
click "Page MORE/SongList/FocusLine/ScrollContent/Song Click Track/Content/DeleteButton"
click "ConfirmDelete/Box/Delete"
wait_log "Own songs: deleted Click Track - Unknown" 5
[ -e "$data/Musics/Click Track - Unknown" ] && fail "the package is still there"
grep -q '"Click Track - Unknown"' "$data/library.json" && fail "still in library.json"

kill "$pid"
wait "$pid" 2>/dev/null
pid=""
echo "ok"
