#!/usr/bin/env bash
# A text that cannot be parsed or played prints the reason and exits 1.
source "$(dirname "$0")/level_common.bash"

expect_1() {  # file, text expected in the message
  local rc=0
  "$bin" level "$1" >"$work/out" 2>"$work/err" || rc=$?
  [ "$rc" -eq 1 ] || fail "$1: exit $rc, expected 1"
  grep -q "$2" "$work/err" || fail "$1: no '$2' in: $(cat "$work/err")"
  [ ! -s "$work/out" ] || fail "$1: printed a layout"
}

printf '120|0|90|only four' >"$work/short.txt"
expect_1 "$work/short.txt" 'fields separated by "|"'
printf '' >"$work/empty.txt"
expect_1 "$work/empty.txt" 'fields'
printf '120|0|0|a|b|Tile#timestamp#1,2,3&Song Range#timestamp#0' >"$work/noswitch.txt"
expect_1 "$work/noswitch.txt" 'cannot be played: the text has no "Switch" mark'
printf '0|0|0|a|b|Tile#timestamp#1,2&Switch#timestamp,type#1,0&Song Range#timestamp#0' >"$work/tempo.txt"
expect_1 "$work/tempo.txt" 'tempo'
expect_1 "$work/does-not-exist.txt" 'cannot read'
echo ok
