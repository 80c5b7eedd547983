#!/usr/bin/env bash
# The shipped nginx configuration serves the build's song folder: the game downloads every
# downloadable song's demo through it (and one full version once unlocked) byte for byte, and
# nginx refuses other methods, paths outside the folder and answers many ranges with the file once.
set -u
bin="$1"
root="$(cd "$(dirname "$0")/../.." && pwd)"
built="$(cd "$(dirname "$bin")/.." && pwd)/songserver"
dir=$(mktemp -d)
trap '[ -f "$dir/nginx/nginx.pid" ] && kill "$(cat "$dir/nginx/nginx.pid")" 2>/dev/null; rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; cat "$dir/nginx/error.log" 2>/dev/null | tail -5; exit 1; }
command -v nginx >/dev/null || fail "nginx is missing (scripts/setup-deps installs nginx-light)"
ls "$built"/*" - demo.txt" >/dev/null 2>&1 || fail "no downloadable songs in $built"
# A copy, with a symlink leading out of it.
songs="$dir/songs"
cp -r "$built" "$songs"
chmod -R a+rX "$dir"  # started as root, nginx serves as nobody
echo secret >"$dir/secret"
ln -s "$dir/secret" "$songs/Link.txt"

# A free port: asked of the kernel, then taken by nginx (tried again should another take it first).
base=""
for _ in 1 2 3 4 5; do
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  rm -rf "$dir/nginx"
  "$root/deploy/nginx/serve-songs" "$songs" "$port" "$dir/nginx" >"$dir/nginx.out" 2>&1 &
  nginx_pid=$!
  for _ in $(seq 50); do
    curl -s -o /dev/null "http://127.0.0.1:$port/" && { base="http://127.0.0.1:$port/"; break; }
    kill -0 "$nginx_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$base" ] && break
done
[ -n "$base" ] || fail "nginx did not start: $(cat "$dir/nginx.out")"
export TEMPOTRAIL_SONG_SERVER_URL="$base"

# The game downloads each demo (a locked song plays its demo) and plays it.
for package in "$songs"/*" - demo.txt"; do
  name=$(basename "$package" .txt)
  title=${name% - demo}
  data="$dir/data-$RANDOM"
  "$bin" autoplay --song "$title" --data-dir "$data" >"$dir/run" 2>&1 || fail "autoplay of $title: $(cat "$dir/run")"
  grep -q "finished" "$dir/run" || fail "$title did not finish: $(cat "$dir/run")"
  cmp -s "$package" "$data/Musics/$name" || fail "the downloaded $name differs from the served one"
done
# A full version, once the song is unlocked.
setting() { python3 -c "import json, sys; print(json.load(open(sys.argv[1]))[sys.argv[2]])" "$root/assets/resources/settings.json" "$1"; }
unlocked=$(printf 'T\0r\0u\0e\0' | openssl enc -des-cbc -provider legacy -provider default \
  -K "$(setting prefsCipherKey)" -iv "$(setting prefsCipherIv)" | openssl base64 -A) || fail "openssl cannot encipher"
sqlite3 "$data/prefs.db" "INSERT OR REPLACE INTO kv VALUES ('SongInfo_Unlocked_$title', '$unlocked')"
"$bin" autoplay --song "$title" --data-dir "$data" >"$dir/run" 2>&1 || fail "the full $title: $(cat "$dir/run")"
grep -q "(full)" "$dir/run" || fail "the unlocked $title did not play in full: $(cat "$dir/run")"
cmp -s "$songs/$title.txt" "$data/Musics/$title" || fail "the downloaded full $title differs"

code() { curl -s -o /dev/null -w "%{http_code}" "$@"; }
first=$(basename "$(ls "$songs"/*" - demo.txt" | head -1)")
url="$base$(python3 -c 'import sys, urllib.parse; print(urllib.parse.quote(sys.argv[1]))' "$first")"
[ "$(code -X POST "$url")" = 403 ] || fail "POST was not refused"
[ "$(code -X DELETE "$url")" = 403 ] || fail "DELETE was not refused"
[ "$(code --path-as-is "$base../nginx.conf")" = 404 ] || [ "$(code --path-as-is "$base../nginx.conf")" = 400 ] \
  || fail "a path outside the folder was answered"
c=$(code "${base}Link.txt")
[ "$c" = 403 ] || [ "$c" = 404 ] || fail "a symlink out of the folder was followed ($c)"
size=$(stat -c %s "$songs/$first")
ranges="bytes=0-$(printf ',0-%.0s' $(seq 2499))"
# Refused as too large a header, or answered with the file once: never 2 500 copies.
got=$(curl -s -o /dev/null -w "%{http_code} %{size_download}" -H "Range: $ranges" "$url")
case "$got" in "400 "* | "200 $size") ;; *) fail "2 500 ranges were answered with '$got' (the file is $size bytes)" ;; esac
got=$(curl -s -o /dev/null -w "%{http_code} %{size_download}" -H "Range: bytes=0-,0-,0-" "$url")
[ "$got" = "200 $size" ] || fail "three ranges were answered with '$got' (the file is $size bytes)"
got=$(curl -s -o /dev/null -w "%{http_code} %{size_download}" -H "Range: bytes=10-19" "$url")
[ "$got" = "206 10" ] || fail "one range was answered with '$got'"
echo "ok"
