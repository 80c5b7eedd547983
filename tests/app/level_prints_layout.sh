#!/usr/bin/env bash
# `tempotrail level` prints a laid-out level, as text and as JSON with exactly the documented keys.
source "$(dirname "$0")/level_common.bash"
write_valid_text "$work/song.txt"

"$bin" level "$work/song.txt" --seed 5 >"$work/out.txt" || fail "text output exited $?"
grep -q "33 tiles" "$work/out.txt" || fail "no tile count in: $(head -3 "$work/out.txt")"
grep -q "song range" "$work/out.txt" || fail "no song range line"

"$bin" level --json "$work/song.txt" --seed 5 >"$work/out.json" || fail "json output exited $?"
python3 - "$work/out.json" <<'PY' || fail "JSON layout check"
import json, sys
d = json.load(open(sys.argv[1]))
assert list(d) == ["bpm", "beatDuration", "audioStartTime", "tiles", "switches", "highLightRanges", "songRange"], list(d)
assert d["bpm"] == 120 and d["beatDuration"] == 0.5 and d["audioStartTime"] == 0.25
tiles = d["tiles"]
assert len(tiles) == 33
keys = ["tileIndex", "timestamp", "duration", "action", "colorChange", "dropBeat", "highlight", "xPosition"]
for i, t in enumerate(tiles):
    assert list(t) == keys, list(t)
    assert t["tileIndex"] == i
    if t["timestamp"] <= 1:
        assert t["xPosition"] == 0, t
    else:
        assert -1.0001 <= t["xPosition"] <= 1.0001, t
assert any(t["xPosition"] != 0 for t in tiles), "nothing was laid out"
assert tiles[-1]["duration"] == 50
assert [t["tileIndex"] for t in tiles if t["highlight"]] == [18, 19, 20, 21, 22, 23, 24], "highlight"
assert tiles[16]["colorChange"] == 1 and tiles[20]["dropBeat"] == 1
sw = d["switches"]
assert sw and all(list(s) == ["timestamp", "type", "tileIndex", "speed"] for s in sw)
assert all(s["speed"] != 0 for s in sw[:1])
h = d["highLightRanges"]
assert h == [{"timestamp": 9, "length": 3, "fromTileIndex": 18, "toTileIndex": 24}], h
assert d["songRange"] == {"timestamp": 0.5, "scaleVolume": 0.9, "startBeginLength": 1, "length": 14, "endStopLength": 2}
PY
echo ok
