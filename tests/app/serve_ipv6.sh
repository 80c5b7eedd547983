#!/usr/bin/env bash
# `serve --host ::1` prints an address a browser or curl can use: the IPv6 host in brackets.
set -u
bin="$1"
dir=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; cat "$dir/log" 2>/dev/null; exit 1; }

python3 -c "import socket; socket.socket(socket.AF_INET6).bind(('::1', 0))" 2>/dev/null || { echo "skip: no IPv6"; exit 0; }
mkdir "$dir/songs"
printf 'package bytes' > "$dir/songs/Neon Skyline - demo"
"$bin" serve "$dir/songs" --host ::1 --port 0 > "$dir/log" 2>&1 &
pid=$!
for _ in $(seq 100); do grep -q "at http://" "$dir/log" && break; sleep 0.05; done
base=$(grep -o 'http://\[::1\]:[0-9]*/' "$dir/log" | head -1)
[ -n "$base" ] || fail "no bracketed address printed"
[ "$(curl -sf -g "${base}Neon%20Skyline%20-%20demo.txt")" = "package bytes" ] || fail "the printed address does not serve"
echo ok
