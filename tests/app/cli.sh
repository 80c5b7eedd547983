#!/usr/bin/env bash
# The command line of the game itself: help, version, a headless run, and bad arguments.
set -u
bin="$1"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$bin" --help | grep -q "Usage:" || fail "--help prints no usage"
"$bin" --version | grep -Eq "^tempotrail [0-9]+\.[0-9]+\.[0-9]+$" || fail "--version"

out=$("$bin" --headless --frames 600 --data-dir "$data") || fail "headless run exited $?"
echo "$out" | grep -q "600 frames, 10.000 s" || fail "headless summary: $out"

for bad in "--frobnicate" "--headless --frames" "--headless --frames -3" "--headless --frames ten" \
           "--seed x --headless" "nonsense"; do
  # shellcheck disable=SC2086
  "$bin" $bad >/dev/null 2>"$data/err"
  rc=$?
  [ $rc -eq 2 ] || fail "'$bad' exited $rc, not 2"
  grep -q "tempotrail:" "$data/err" || fail "'$bad' printed no error"
done
echo "ok"
