#!/usr/bin/env bash
# A seed reproduces a layout exactly; another seed, or none, gives another one.
source "$(dirname "$0")/level_common.bash"
write_valid_text "$work/song.txt"

"$bin" level "$work/song.txt" --json --seed 42 >"$work/a.json" || fail "run a"
"$bin" level "$work/song.txt" --json --seed 42 >"$work/b.json" || fail "run b"
"$bin" level "$work/song.txt" --json --seed 43 >"$work/c.json" || fail "run c"
cmp -s "$work/a.json" "$work/b.json" || fail "same seed, different layouts"
cmp -s "$work/a.json" "$work/c.json" && fail "seeds 42 and 43 gave the same layout"

"$bin" level "$work/song.txt" --json >"$work/d.json" || fail "run d"
"$bin" level "$work/song.txt" --json >"$work/e.json" || fail "run e"
cmp -s "$work/d.json" "$work/e.json" && fail "two unseeded runs gave the same layout"

# The "randomSeed" setting seeds as --seed does.
TEMPOTRAIL_RANDOM_SEED=42 "$bin" level "$work/song.txt" --json >"$work/f.json" || fail "run f"
cmp -s "$work/a.json" "$work/f.json" || fail "TEMPOTRAIL_RANDOM_SEED did not reproduce --seed"
mkdir -p "$work/data" && echo '{"randomSeed": 42}' >"$work/data/settings.json"
"$bin" level "$work/song.txt" --json >"$work/g.json" || fail "run g"
cmp -s "$work/a.json" "$work/g.json" || fail "the data folder's randomSeed did not reproduce --seed"
echo ok
