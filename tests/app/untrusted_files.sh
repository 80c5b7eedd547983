#!/usr/bin/env bash
# Files and settings from outside the game: what is not a small regular file is refused at once
# (a FIFO used to hang, /dev/zero to eat memory), a folder is called a folder, and a setting whose
# value is unusable is an error that names it.
source "$(dirname "$0")/level_common.bash"
write_valid_text "$work/song.txt"
mkfifo "$work/fifo"

# expect_error WHAT TEXT COMMAND...: exits 1 within 10 s, and stderr holds TEXT.
expect_error() {
  local what="$1" text="$2" rc=0
  shift 2
  timeout 10 "$@" >/dev/null 2>"$work/err" || rc=$?
  [ "$rc" -eq 1 ] || fail "$what: exit $rc, expected 1 ($(cat "$work/err"))"
  grep -qF -- "$text" "$work/err" || fail "$what: no '$text' in: $(cat "$work/err")"
}

expect_error "level on a folder" "is a folder" "$bin" level "$work"
expect_error "level on a FIFO" "is not a regular file" "$bin" level "$work/fifo"
expect_error "level on /dev/zero" "is not a regular file" "$bin" level /dev/zero
expect_error "autoplay on a FIFO" "is not a regular file" "$bin" autoplay --onset "$work/fifo"
expect_error "autoplay on /dev/zero" "is not a regular file" "$bin" autoplay --onset /dev/zero

# A byte-order mark, as editors save it, is no part of the tempo.
{ printf '\xEF\xBB\xBF'; cat "$work/song.txt"; } >"$work/bom.txt"
"$bin" level "$work/bom.txt" >/dev/null 2>"$work/err" || fail "a text with a byte-order mark: $(cat "$work/err")"

TEMPOTRAIL_RANDOM_SEED=abc expect_error "a seed that is no number" \
  "the setting \"randomSeed\" (TEMPOTRAIL_RANDOM_SEED) must be a whole number, not 'abc'" \
  "$bin" level "$work/song.txt"
TEMPOTRAIL_ADS_FILL=lots expect_error "a number setting that is no number" "\"adsFill\" (TEMPOTRAIL_ADS_FILL)" \
  "$bin" --headless --frames 1
TEMPOTRAIL_LEVEL_MAX_TILES=10 expect_error "a level above the tile limit" "more than the limit of 10" \
  "$bin" level "$work/song.txt"
TEMPOTRAIL_RANDOM_SEED= "$bin" level "$work/song.txt" >/dev/null || fail "an empty variable is not an override"

help=$("$bin" --help)
for var in TEMPOTRAIL_DATA_DIR TEMPOTRAIL_SONG_SERVER_URL TEMPOTRAIL_RANDOM_SEED TEMPOTRAIL_DOWNLOAD_MAX_MEGABYTES; do
  grep -q "$var" <<<"$help" || fail "--help does not list $var"
done
echo ok
