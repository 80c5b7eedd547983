# start_song_server BIN FOLDER PORT LOG [SERVE OPTIONS...]: starts `BIN serve FOLDER` on PORT (0: a
# free one) in the background and waits until it listens. Sets song_server_pid and song_server_url; on failure
# prints why (the server's own words) and returns 1.
start_song_server() {
  local bin=$1 folder=$2 port=$3 log=$4
  shift 4
  song_server_url=""
  "$bin" serve "$folder" --port "$port" "$@" >"$log" 2>&1 &
  song_server_pid=$!
  for _ in $(seq 100); do
    # The server prints its address once it listens.
    song_server_url=$(sed -n 's|^serve: .* at \(http://[^ ]*/\) .*|\1|p' "$log" | head -1)
    [ -n "$song_server_url" ] && return 0
    kill -0 "$song_server_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$song_server_pid" 2>/dev/null || true
  echo "the song server did not start: $(cat "$log")" >&2
  return 1
}
