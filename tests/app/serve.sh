#!/usr/bin/env bash
# The song server command: serves a package under its address name, refuses the rest, logs each
# request, stops cleanly on SIGTERM, and rejects bad arguments.
set -u
bin="$1"
dir=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; cat "$dir/log" 2>/dev/null; exit 1; }

mkdir "$dir/songs"
printf 'package bytes' > "$dir/songs/Neon Skyline - demo"
"$bin" serve "$dir/songs" --port 0 > "$dir/log" 2>&1 &
pid=$!
for _ in $(seq 100); do grep -q "at http://" "$dir/log" && break; sleep 0.05; done
base=$(grep -o "http://127.0.0.1:[0-9]*/" "$dir/log" | head -1)
[ -n "$base" ] || fail "no address printed"

body=$(curl -sf "${base}Neon%20Skyline%20-%20demo.txt") || fail "package not served"
[ "$body" = "package bytes" ] || fail "wrong body: $body"
code=$(curl -s -o /dev/null -w "%{http_code}" "${base}Neon%20Skyline%20-%20demo") 
[ "$code" = 404 ] || fail "a bare package name answered $code"
code=$(curl -s -o /dev/null -w "%{http_code}" --path-as-is "${base}../log.txt")
[ "$code" = 404 ] || fail "a path outside the folder answered $code"

kill -TERM "$pid"
wait "$pid"
rc=$?
pid=""
[ $rc -eq 0 ] || fail "exited $rc on SIGTERM"
[ "$(grep -c ' -> ' "$dir/log")" -eq 3 ] || fail "not one log line per request"
grep -q "stopped" "$dir/log" || fail "no stop line"

for bad in "" "$dir/missing" "$dir/songs --port x" "$dir/songs --port 70000" "$dir/songs --frob" "$dir/songs $dir"; do
  # shellcheck disable=SC2086
  "$bin" serve $bad >/dev/null 2>"$dir/err"
  rc=$?
  [ $rc -eq 2 ] || fail "serve '$bad' exited $rc, not 2"
  grep -q "tempotrail:" "$dir/err" || fail "serve '$bad' printed no error"
done
echo "ok"
