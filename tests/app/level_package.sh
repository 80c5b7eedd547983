#!/usr/bin/env bash
# `level` reads a song package's onset text; a damaged package is a clear error, exit 1.
source "$(dirname "$0")/level_common.bash"
shipped="$(dirname "$bin")/../assets/Musics/Neon Skyline - demo"
[ -f "$shipped" ] || fail "no shipped package at $shipped"
"$bin" level --json "$shipped" >"$work/out.json" || fail "a shipped package exits $?"
python3 -c "import json,sys; d=json.load(open(sys.argv[1])); assert len(d['tiles']) > 30" "$work/out.json" ||
  fail "no tiles from the package"
head -c 200 "$shipped" >"$work/truncated"
set +e
"$bin" level "$work/truncated" 2>"$work/err"
rc=$?
set -e
[ $rc -eq 1 ] || fail "a truncated package exits $rc, not 1"
grep -q "truncated" "$work/err" || fail "no reason printed: $(cat "$work/err")"
echo ok
