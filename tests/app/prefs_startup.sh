#!/usr/bin/env bash
# The launch writes every global preference into the data folder's prefs.db once, in its stored
# form, and a later launch keeps what is stored. A damaged store or a bad cipher key is handled.
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
command -v sqlite3 >/dev/null || fail "the sqlite3 tool is missing (scripts/setup-deps)"

assets="$(dirname "$bin")/../assets/resources"
config() { python3 -c "import json,sys; v=json.load(open('$assets/GamePreferenceConfig.json'))['$1']; print({True:'True',False:'False'}.get(v,v) if isinstance(v,bool) else v)"; }
setting() { python3 -c "import json; print(json.load(open('$assets/settings.json'))['$1'])"; }
value() { sqlite3 "$1/prefs.db" "SELECT v FROM kv WHERE k = '$2'"; }

data="$tmp/fresh"
"$bin" --headless --frames 10 --data-dir "$data" >/dev/null 2>"$tmp/err" || fail "first launch exited $?: $(cat "$tmp/err")"
[ -f "$data/prefs.db" ] || fail "no prefs.db in the data folder"
[ "$(sqlite3 "$data/prefs.db" 'PRAGMA journal_mode')" = wal ] || fail "prefs.db is not in WAL mode"

[ "$(value "$data" GamePref_FirstPlay)" = "$(config FirstPlay)" ] || fail "FirstPlay: $(value "$data" GamePref_FirstPlay)"
[ "$(value "$data" GamePref_PlayerRenderID)" = "$(config PlayerRendererID)" ] || fail "PlayerRenderID"
[ "$(value "$data" GamePref_RatedGame)" = "$(config RatedGame)" ] || fail "RatedGame: $(value "$data" GamePref_RatedGame)"
[ "$(value "$data" GamePref_Sensitivity)" = "$(config Sensitivity)" ] || fail "Sensitivity: $(value "$data" GamePref_Sensitivity)"

coins=$(value "$data" GamePref_CoinPlayer)
[[ "$coins" =~ ^[A-Za-z0-9+/]+=*$ ]] && [ $(( ${#coins} % 4 )) -eq 0 ] || fail "coin balance is not Base64: '$coins'"
[ "$coins" != "$(config CoinPlayer)" ] || fail "coin balance stored in the clear"
if openssl list -cipher-algorithms -provider legacy >/dev/null 2>&1; then
  plain=$(echo "$coins" | openssl base64 -d -A | openssl enc -d -des-cbc -provider legacy -provider default \
          -K "$(setting prefsCipherKey)" -iv "$(setting prefsCipherIv)" | python3 -c "import sys; print(sys.stdin.buffer.read().decode('utf-16-le'))")
  [ "$plain" = "$(config CoinPlayer)" ] || fail "coin balance deciphers to '$plain'"
else
  echo "note: openssl with the legacy provider not found; coin cipher text checked for form only"
fi

# A second launch keeps what is stored, even values that differ from the defaults.
sqlite3 "$data/prefs.db" "UPDATE kv SET v = 'False' WHERE k = 'GamePref_FirstPlay'; UPDATE kv SET v = '1.25' WHERE k = 'GamePref_Sensitivity'"
before=$(sqlite3 "$data/prefs.db" "SELECT k || '=' || v FROM kv ORDER BY k")
"$bin" --headless --frames 10 --data-dir "$data" >/dev/null 2>"$tmp/err" || fail "second launch exited $?"
after=$(sqlite3 "$data/prefs.db" "SELECT k || '=' || v FROM kv ORDER BY k")
[ "$before" = "$after" ] || fail "the second launch changed the store: $before -> $after"

# A damaged store: the game runs, says so, and leaves the file for recovery.
damaged="$tmp/damaged"
mkdir -p "$damaged"
head -c 3000 /dev/urandom > "$damaged/prefs.db"
cp "$damaged/prefs.db" "$tmp/original"
"$bin" --headless --frames 10 --data-dir "$damaged" >/dev/null 2>"$tmp/err" || fail "a damaged store stopped the game"
grep -q "PreferenceStore: cannot use" "$tmp/err" || fail "no error for the damaged store: $(cat "$tmp/err")"
cmp -s "$damaged/prefs.db" "$tmp/original" || fail "the damaged store was changed"

# A malformed key is a start-up error, and nothing is written.
TEMPOTRAIL_PREFS_CIPHER_KEY=xyz "$bin" --headless --frames 10 --data-dir "$tmp/badkey" >/dev/null 2>"$tmp/err"
rc=$?
[ $rc -eq 1 ] || fail "a malformed key exited $rc, not 1"
grep -q "prefsCipherKey" "$tmp/err" || fail "the error does not name the setting: $(cat "$tmp/err")"
[ ! -e "$tmp/badkey/prefs.db" ] || fail "prefs.db written without a usable key"
echo "ok"
