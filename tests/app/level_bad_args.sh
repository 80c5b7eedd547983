#!/usr/bin/env bash
# Bad arguments print a usage error and exit 2.
source "$(dirname "$0")/level_common.bash"
write_valid_text "$work/song.txt"

expect_2() {
  local rc=0
  "$bin" level "$@" >/dev/null 2>"$work/err" || rc=$?
  [ "$rc" -eq 2 ] || fail "level $*: exit $rc, expected 2"
  grep -q "tempotrail:" "$work/err" || fail "level $*: no error message"
}

expect_2
expect_2 --json
expect_2 "$work/song.txt" --frobnicate
expect_2 "$work/song.txt" --seed
expect_2 "$work/song.txt" --seed abc
expect_2 "$work/song.txt" --seed -3
expect_2 "$work/song.txt" "$work/song.txt"
echo ok
