#!/usr/bin/env bash
# An autoplay run stopped by SIGINT or SIGTERM removes its scratch data folder and still ends by
# the signal.
set -u
bin="$1"
source "$(dirname "$0")/level_common.bash" "$bin"
unset TEMPOTRAIL_DATA_DIR
export TMPDIR="$work/tmp"
mkdir -p "$TMPDIR"
write_valid_text "$work/song.txt"

for sig in INT TERM; do
  "$bin" autoplay --onset "$work/song.txt" --realtime >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 100); do compgen -G "$TMPDIR/tempotrail-autoplay-*" >/dev/null && break; sleep 0.05; done
  compgen -G "$TMPDIR/tempotrail-autoplay-*" >/dev/null || fail "no scratch folder appeared"
  sleep 0.3
  kill -"$sig" "$pid"
  rc=0
  wait "$pid" || rc=$?
  case $sig in INT) want=130 ;; TERM) want=143 ;; esac
  [ "$rc" -eq "$want" ] || fail "SIG$sig: exit $rc, expected $want"
  left=$(ls -A "$TMPDIR")
  [ -z "$left" ] || fail "SIG$sig left: $left"
done
echo ok
