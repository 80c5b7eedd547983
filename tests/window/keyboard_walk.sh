#!/usr/bin/env bash
# The game in a real window under Xvfb, played with the keyboard alone (xdotool keys, the mouse
# never pressed): the first launch's run is started with Enter and left with Escape; on the home
# screen the focus shows on the song's play button; the arrows reach the settings, Enter opens
# them and Escape closes them; the song's run starts from Enter and Escape comes home again; and
# Escape on the home screen quits. Where the focus is comes from --ui-tree.
source "$(dirname "$0")/lib.sh"
window_test 1024x1200 "$@" -- xdotool python3
bin="$1"
# Ads load too late to cover the screens.
export TEMPOTRAIL_ADS_LOAD_DELAY_SECONDS=60
data="$work"
tree="$data/tree.json"
log="$data/log"
fail_tails=("$log:30" "$data/err:5")

launch "$log" "$data/err" "$bin" --ui-log --ui-tree "$tree" --data-dir "$data"
wait_window
# Keys go to the window under the pointer (no window manager here); the pointer stays still.
xdotool mousemove --window "$wid" 270 900

field() {  # the tree's top screen ("top") or focus path ("focus")
  python3 - "$tree" "$1" <<'PY' 2>/dev/null
import json, sys
tree = json.load(open(sys.argv[1]))
print(tree["screens"][-1] if sys.argv[2] == "top" and tree["screens"] else tree.get(sys.argv[2], ""))
PY
}
key() { xdotool key "$1"; sleep 0.25; }
shown() { count_lines "ui: show $1"; }
wait_shown() { wait_lines "ui: show $1" "$2" "$3"; }  # SCREEN N SECONDS
# Presses $1 until the focus path holds $2 (at most $3 presses).
press_until() {
  for _ in $(seq "$3"); do
    case "$(field focus)" in *"$2"*) return 0 ;; esac
    key "$1"
    sleep 0.5  # a selected row glides onto the list's line
  done
  case "$(field focus)" in *"$2"*) return 0 ;; esac
  fail "pressing $1 never reached $2 (focus: $(field focus))"
}
# Escape in a run; when that opens a panel instead of leaving, its Home button.
leave_run() {
  local homes
  homes=$(shown UIHome)
  key Escape
  for _ in $(seq 10); do
    [ "$(shown UIHome)" -gt "$homes" ] && return 0
    case "$(field focus)" in *Home*) key Return ;; *) key Down ;; esac
    sleep 0.3
  done
  wait_shown UIHome $((homes + 1)) 5
}

wait_shown UIGameplay 1 15
sleep 4  # the countdown
key Return
leave_run

# The keys were in use: the focus shows at once on the selected song's play button.
for _ in $(seq 40); do case "$(field focus)" in *PlayButton*) break ;; esac; sleep 0.1; done
case "$(field focus)" in *"Song Neon Skyline/Content/PlayButton"*) ;; *) fail "no focus on the song: $(field focus)" ;; esac

press_until Up "HomeTop/SettingButton" 8
key Return
wait_shown UISetting 1 5
key Escape
[ "$(field top)" = UIHome ] || for _ in $(seq 40); do [ "$(field top)" = UIHome ] && break; sleep 0.1; done
[ "$(field top)" = UIHome ] || fail "Escape did not close the settings"

press_until Down "Song Neon Skyline/Content/PlayButton" 8
key Return
grep -q "ui: click .*Song Neon Skyline/Content/PlayButton" "$log" || fail "Enter did not press the play button"
wait_shown UIGameplay 2 15
sleep 4
key Return
leave_run

sleep 0.5
key Escape
wait_exit "Escape on the home screen"
echo "ok"
