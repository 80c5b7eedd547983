#!/usr/bin/env bash
# tempotrail autoplay: a bare onset text played perfectly and sloppily, the JSON result's keys,
# a shipped package, bad arguments (exit 2), unplayable input (exit 1), and the player's store
# left alone when no data folder is named.
source "$(dirname "$0")/level_common.bash"
write_valid_text "$work/song.txt"

json="$("$bin" autoplay --onset "$work/song.txt" --json --seed 4)"
python3 - "$json" <<'PY'
import json, sys
r = json.loads(sys.argv[1])
keys = ["song", "version", "tiles", "landed", "perfect", "great", "cool", "score", "rank", "result",
        "diedAtTile", "revives", "levelSeconds", "frames", "wallMs", "speed"]
assert list(r) == keys, list(r)
assert r["song"] == "song" and r["version"] == "full", r
assert r["tiles"] == 32 and r["landed"] == 32 and r["perfect"] == 32, r
assert r["result"] == "finished" and r["diedAtTile"] is None and r["revives"] == 0, r
assert r["rank"] == 3 and r["speed"] > 1, r
PY

json="$("$bin" autoplay --onset "$work/song.txt" --json --seed 7 --skill sloppy --revives 2)"
python3 - "$json" <<'PY'
import json, sys
r = json.loads(sys.argv[1])
assert r["result"] in ("finished", "died"), r
assert r["landed"] == r["perfect"] + r["great"] + r["cool"], r
assert (r["diedAtTile"] is None) == (r["result"] == "finished"), r
assert r["revives"] <= 2, r
PY

# The human-readable form says how it ended.
"$bin" autoplay --onset "$work/song.txt" --seed 4 | grep -q "finished after 0 revives" || fail "no text result"

# Without a data folder named, nothing is written to the player's.
unset TEMPOTRAIL_DATA_DIR
export XDG_DATA_HOME="$work/home"
"$bin" autoplay --onset "$work/song.txt" --seed 1 >/dev/null
[ ! -e "$work/home/tempotrail" ] || fail "autoplay touched the player's data folder"

expect_code() {
  local want="$1" rc=0
  shift
  "$bin" autoplay "$@" >/dev/null 2>"$work/err" || rc=$?
  [ "$rc" -eq "$want" ] || fail "autoplay $*: exit $rc, expected $want"
  grep -q "tempotrail:" "$work/err" || fail "autoplay $*: no error message"
}
expect_code 2
expect_code 2 --onset "$work/song.txt" --song "Neon Skyline"
expect_code 2 --onset
expect_code 2 --onset "$work/song.txt" --skill great
expect_code 2 --onset "$work/song.txt" --revives -1
expect_code 2 --onset "$work/song.txt" --revives many
expect_code 2 --onset "$work/song.txt" --frobnicate
expect_code 1 --onset "$work/missing.txt"
printf 'not|an onset' >"$work/bad.txt"
expect_code 1 --onset "$work/bad.txt"
expect_code 1 --package "$work/song.txt"
expect_code 1 --song "No Such Song"
echo ok
