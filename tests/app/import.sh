#!/usr/bin/env bash
# tempotrail import: a song's audio (under a name with spaces and non-ASCII letters) joins the
# data folder's library; both packages open and play to the end all Perfect; the catalogue lists
# the song unlocked; importing it again keeps one entry; bad files and arguments get clear errors.
source "$(dirname "$0")/level_common.bash"
assets="$(dirname "$bin")/../assets/Musics"
audio="$work/my music/Neön Demo.ogg"
mkdir -p "$work/my music"
python3 - "$assets/Neon Skyline - demo" "$audio" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    name = next(n for n in z.namelist() if n.endswith(".ogg"))
    open(sys.argv[2], "wb").write(z.read(name))
PY

out="$("$bin" import "$audio" --name "Neön Demo" --author "Shell Tests" --json)" || fail "import failed"
python3 - "$out" <<'PY'
import json, sys
r = json.loads(sys.argv[1])
assert r["id"] == "Neön Demo - Shell Tests", r
assert abs(r["bpm"] - 128) < 1.3, r
assert r["tiles"] >= 40 and r["demoTiles"] >= 20, r
assert any(s["kind"] == "drop" for s in r["sections"]), r
PY
pkg="$work/data/Musics/Neön Demo - Shell Tests"
[ -f "$pkg" ] && [ -f "$pkg - demo" ] || fail "packages missing"

for p in "$pkg" "$pkg - demo"; do
  json="$("$bin" autoplay --package "$p" --json --seed 3)" || fail "autoplay of $p failed"
  python3 - "$json" <<'PY'
import json, sys
r = json.loads(sys.argv[1])
assert r["result"] == "finished" and r["perfect"] == r["tiles"] and r["tiles"] > 10, r
PY
done

# The catalogue plays it as an unlocked song: the full version.
json="$("$bin" autoplay --song "Neön Demo - Shell Tests" --json --seed 3)" || fail "catalogue did not play it"
python3 - "$json" <<'PY'
import json, sys
r = json.loads(sys.argv[1])
assert r["version"] == "full" and r["result"] == "finished", r
PY

# The same audio again: one entry.
"$bin" import "$audio" --name "Neön Demo" --author "Shell Tests" >"$work/again.txt" || fail "second import failed"
grep -q "replaced in the library" "$work/again.txt" || fail "second import did not replace: $(cat "$work/again.txt")"
python3 - "$work/data/library.json" <<'PY'
import json, sys
assert len(json.load(open(sys.argv[1]))["songs"]) == 1
PY

# --out writes the two packages into a folder of one's choosing.
"$bin" import "$audio" --name "Elsewhere" --out "$work/out" >/dev/null || fail "--out failed"
[ -f "$work/out/Elsewhere - Tempo Trail Studio" ] && [ -f "$work/out/Elsewhere - Tempo Trail Studio - demo" ] || fail "--out packages missing"

# Bad input: exit 1 with the reason; bad arguments: exit 2.
printf 'not audio' >"$work/notes.mp3"
set +e
"$bin" import "$work/notes.mp3" 2>"$work/err.txt"; rc=$?
[ $rc -eq 1 ] && grep -q "not an audio file" "$work/err.txt" || fail "not audio: rc $rc, $(cat "$work/err.txt")"
printf 'x' >"$work/blocker"
"$bin" import "$audio" --out "$work/blocker/sub" 2>"$work/err.txt"; rc=$?
[ $rc -eq 1 ] && grep -q "cannot write" "$work/err.txt" || fail "unwritable --out: rc $rc, $(cat "$work/err.txt")"
"$bin" import 2>/dev/null; [ $? -eq 2 ] || fail "no file should exit 2"
"$bin" import "$audio" --bogus 2>/dev/null; [ $? -eq 2 ] || fail "unknown option should exit 2"
"$bin" import a.wav b.wav --name X 2>/dev/null; [ $? -eq 2 ] || fail "--name with two files should exit 2"
set -e
echo "import: ok"
