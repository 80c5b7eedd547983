#!/usr/bin/env bash
# tempotrail import over the audio of every song we ship: both packages of each import play to
# the end with every tile Perfect, so the levels it chooses are always playable.
source "$(dirname "$0")/level_common.bash"
root="$(dirname "$bin")/.."
count=0
for zip in "$root"/assets/Musics/* "$root"/songserver/*; do
  name="$(basename "$zip" .txt)"
  case "$name" in *" - demo" | *.json) continue ;; esac
  [ -f "$zip" ] || continue
  python3 - "$zip" "$work/in.ogg" <<'PY' || fail "no audio in $zip"
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    name = next(n for n in z.namelist() if n.endswith(".ogg"))
    open(sys.argv[2], "wb").write(z.read(name))
PY
  "$bin" import "$work/in.ogg" --name "$name" --author "Every Song" >/dev/null || fail "import of $name failed"
  for p in "$work/data/Musics/$name - Every Song" "$work/data/Musics/$name - Every Song - demo"; do
    json="$("$bin" autoplay --package "$p" --json --seed 3)" || fail "autoplay of $p failed"
    python3 - "$json" "$p" <<'PY'
import json, sys
r = json.loads(sys.argv[1])
assert r["result"] == "finished" and r["perfect"] == r["tiles"] and r["tiles"] > 10, (sys.argv[2], r)
PY
  done
  count=$((count + 1))
done
[ "$count" -ge 3 ] || fail "only $count songs found beside $bin"
echo "import every song: $count ok"
