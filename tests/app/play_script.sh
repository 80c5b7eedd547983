#!/usr/bin/env bash
# scripts/play and the window without a display: both say so and fail instead of running unseen;
# the song server start of scripts/play takes a free port, and says why when it cannot start.
set -u
bin="$1"
root="$(cd "$(dirname "$0")/../.." && pwd)"
dir=$(mktemp -d)
trap '[ -n "${song_server_pid:-}" ] && kill "$song_server_pid" 2>/dev/null; [ -n "${busy:-}" ] && kill "$busy" 2>/dev/null; rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
nodisplay() { env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$@"; }

# No display: the game refuses the window (before anything runs) and points at the ways out.
nodisplay timeout 20 "$bin" --frames 5 --data-dir "$dir/data" >"$dir/out" 2>"$dir/err"
rc=$?
[ $rc -ne 0 ] && [ $rc -ne 124 ] || fail "the game without a display exited $rc"
grep -q "no display" "$dir/err" && grep -q -- "--headless" "$dir/err" || fail "no reason given: $(cat "$dir/err")"
# ... and scripts/play stops before building.
nodisplay timeout 20 "$root/scripts/play" >"$dir/out" 2>"$dir/err"
rc=$?
[ $rc -eq 1 ] || fail "scripts/play without a display exited $rc"
grep -q "no display" "$dir/err" && grep -q "Xvfb" "$dir/err" || fail "scripts/play gave no reason: $(cat "$dir/err")"
# Headless still runs without one.
nodisplay timeout 60 "$bin" --headless --frames 5 --data-dir "$dir/data" >/dev/null 2>&1 || fail "headless needs a display"

# The song server start: a free port when none is asked for, the reason when the port is busy.
mkdir "$dir/songs"
printf 'package' >"$dir/songs/Song"
source "$root/scripts/lib/song_server.bash"
start_song_server "$bin" "$dir/songs" 0 "$dir/first.log" || fail "no server on a free port"
[ "$(curl -sf "${song_server_url}Song.txt")" = package ] || fail "the server at $song_server_url does not answer"
busy=$song_server_pid
port=$(echo "$song_server_url" | sed 's|.*:\([0-9]*\)/$|\1|')
song_server_pid=""
if start_song_server "$bin" "$dir/songs" "$port" "$dir/second.log" 2>"$dir/err"; then
  fail "a second server on the busy port $port said it started"
fi
grep -q "did not start" "$dir/err" && grep -q "$port" "$dir/err" || fail "no reason for the busy port: $(cat "$dir/err")"
echo "ok"
