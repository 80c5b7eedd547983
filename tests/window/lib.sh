# Sourced by the window tests: the game (or the input probe) in a real window under Xvfb, driven
# by xdotool. Gives the scripts one way to start, to wait, to find and click widgets by their
# --ui-tree paths, and to clean up after themselves.
#
#   source "$(dirname "$0")/lib.sh"
#   window_test "1024x1200" "$@" xdotool python3   # under Xvfb (re-runs the script), tools checked
#   launch "$log" "$bin" --ui-log --ui-tree "$tree" --data-dir "$data"
#   wait_window
#
# What a script may set: pid (the game's process; killed on exit), more_pids (others, likewise),
# fail_tails ("FILE:LINES" pairs shown when the test fails).
set -u

fail_tails=()
more_pids=()
pid=""

fail() {
  echo "FAIL: $*"
  local entry
  for entry in "${fail_tails[@]}"; do
    [ -f "${entry%:*}" ] && tail -n "${entry##*:}" "${entry%:*}"
  done
  exit 1
}

# Re-runs the calling script under a fresh Xvfb screen of WIDTHxHEIGHT (once), after checking the
# tools it needs; then a real window and no sound device. A working folder is in $work.
window_test() {  # SCREEN "$@" -- TOOLS...
  local screen=$1
  shift
  local args=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do args+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  local tool
  for tool in xvfb-run "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup-deps installs it)"
  done
  if [ -z "${TT_IN_XVFB:-}" ]; then
    TT_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 ${screen}x24" bash "$0" "${args[@]}"
  fi
  unset SDL_VIDEODRIVER
  export SDL_AUDIODRIVER=dummy
  work=$(mktemp -d)
  trap cleanup EXIT
}

cleanup() {
  local p
  for p in "$pid" "${more_pids[@]}"; do [ -n "$p" ] && kill "$p" 2>/dev/null; done
  rm -rf "$work"
}

# Starts the command in the background, its output to OUT and its errors to ERR; sets pid.
launch() {  # OUT ERR COMMAND...
  local out=$1 err=$2
  shift 2
  "$@" >"$out" 2>"$err" &
  pid=$!
}

# Sets wid to the window called NAME (default the game's), or fails.
wait_window() {  # [NAME]
  wid=$(timeout 10 xdotool search --sync --name "^${1:-Tempo Trail}$" | head -1)
  [ -n "$wid" ] || fail "no window '${1:-Tempo Trail}'"
}

alive() { kill -0 "$pid" 2>/dev/null; }

# Polls every 20 ms, at most SECONDS, until the awk program over FILE succeeds; false when time
# runs out or the game quits.
poll() {  # SECONDS FILE AWK-PROGRAM
  local i
  for ((i = 0; i < $1 * 50; ++i)); do
    awk "$3" "$2" && return 0
    alive || return 1
    sleep 0.02
  done
  return 1
}

# Waits (at most SECONDS) until FILE holds a line containing TEXT.
wait_log() {  # TEXT SECONDS [FILE]
  local file=${3:-$log} i
  for ((i = 0; i < $2 * 20; ++i)); do
    grep -qF -- "$1" "$file" && return 0
    alive || fail "the game quit"
    sleep 0.05
  done
  fail "no '$1' in the log"
}

# How many lines of the log are exactly LINE.
count_lines() { grep -cxF -- "$1" "$log"; }  # LINE

# Waits (at most SECONDS) until the log holds LINE (a whole line) at least N times.
wait_lines() {  # LINE N SECONDS
  local i
  for ((i = 0; i < $3 * 20; ++i)); do
    [ "$(count_lines "$1")" -ge "$2" ] && return 0
    alive || fail "the game quit"
    sleep 0.05
  done
  fail "'$1' is not in the log $2 times"
}

# Prints "x y", the window pixel at the centre of the first shown widget whose path holds PART in
# the --ui-tree $tree, when the top screen is TOP (any screen when TOP is empty); nothing otherwise.
widget_at() {  # PART [TOP]
  python3 - "$tree" "$1" "${2:-}" <<'PY' 2>/dev/null
import json, sys
tree = json.load(open(sys.argv[1]))
if not sys.argv[3] or (tree["screens"] and tree["screens"][-1] == sys.argv[3]):
    for w in tree["widgets"]:
        if sys.argv[2] in w["path"]:
            x, y, width, height = w["rect"]
            print(x + width // 2, y + height // 2)
            break
PY
}

# Waits (at most SECONDS, default 5) for the widget on the top screen TOP, then clicks it.
click() {  # PART [TOP] [SECONDS]
  local at="" i
  for ((i = 0; i < ${3:-5} * 20; ++i)); do
    at=$(widget_at "$1" "${2:-}")
    [ -n "$at" ] && break
    alive || fail "the game quit"
    sleep 0.05
  done
  [ -n "$at" ] || fail "no '$1' on ${2:-the screen}: $(head -c 600 "$tree" 2>/dev/null)"
  set -- $at
  xdotool mousemove --window "$wid" "$1" "$2" click 1
}

# Waits (at most 5 s) for the game to exit by itself, with status 0.
wait_exit() {  # WHY
  local i
  for ((i = 0; i < 100; ++i)); do alive || break; sleep 0.05; done
  alive && fail "$1 did not quit"
  wait "$pid" || fail "the game exited with $?"
  pid=""
}
