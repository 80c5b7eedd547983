#!/usr/bin/env bash
# A file dropped on a real window under Xvfb (SDL_DROPFILE through the event queue, as the
# desktop sends it): the song is imported while the home screen shows its progress, listed in
# MORE, and deleted again through its row's DELETE and the confirmation; a file that is not audio
# says so and adds nothing.
source "$(dirname "$0")/lib.sh"
window_test 1024x1200 "$@" -- xdotool python3 sqlite3 openssl
bin="$1"
export TEMPOTRAIL_ADS_LOAD_DELAY_SECONDS=30
dir="$work"
data="$dir/data"
tree="$dir/tree.json"
log="$dir/log"
fail_tails=("$log:30")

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

# Its messages and the game's log in one file, in order.
launch "$log" /dev/stdout "$bin" --ui-log --ui-tree "$tree" --data-dir "$data" --drop "$dir/Click Track.wav" \
  --drop "$dir/not audio.mp3"
wait_window

wait_log "Own songs: importing $dir/Click Track.wav" 20
wait_log "Own songs: imported Click Track.wav as Click Track - Unknown" 30
[ -f "$data/Musics/Click Track - Unknown" ] && [ -f "$data/Musics/Click Track - Unknown - demo" ] || fail "no packages in the library"
grep -q '"Click Track - Unknown"' "$data/library.json" || fail "not in library.json"
wait_log "Own songs: cannot import not audio.mp3" 20

sleep 1
click "Page MORE/SongList/FocusLine/ScrollContent/Song Click Track/Content/NoneDemoObject/DeleteButton" UIHome
click "ConfirmDelete/Box/Delete" UIHome
wait_log "Own songs: deleted Click Track - Unknown" 5
[ -e "$data/Musics/Click Track - Unknown" ] && fail "the package is still there"
grep -q '"Click Track - Unknown"' "$data/library.json" && fail "still in library.json"

kill "$pid"
wait "$pid" 2>/dev/null
pid=""
echo "ok"
