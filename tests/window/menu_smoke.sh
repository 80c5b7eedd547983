#!/usr/bin/env bash
# The menus in a real window under Xvfb, driven as a player would: xdotool clicks widgets found
# by their paths in --ui-tree. The first launch's run goes back home through its back button and
# the pause panel's Home; the home screen's focused song plays and comes back the same way; Escape
# on the home screen quits.
source "$(dirname "$0")/lib.sh"
window_test 1024x1200 "$@" -- xdotool python3
bin="$1"
# Ads load too late for the cold start's app-open ad, so nothing covers the screens.
export TEMPOTRAIL_ADS_LOAD_DELAY_SECONDS=30
data="$work"
tree="$data/tree.json"
log="$data/log"
fail_tails=("$log:30" "$data/err:5")

launch "$log" "$data/err" "$bin" --ui-log --ui-tree "$tree" --data-dir "$data"
wait_window

# The first launch: straight into a run, then back home by the back button and the pause panel.
wait_log "ui: show UIGameplay" 15
click "UIGameplay/BackButton" UIGameplay 5
wait_log "ui: click UIGameplay/BackButton" 5
click "UIPause/Card/HomeButton" UIPause 5
wait_log "ui: show UIHome" 5
# The home screen's focused song into a run and back.
sleep 1
click "Song Neon Skyline/Content/PlayButton" UIHome 5
wait_log "ui: show UILoading" 5
wait_lines "ui: show UIGameplay" 2 10
click "UIGameplay/BackButton" UIGameplay 5
click "UIPause/Card/HomeButton" UIPause 5
wait_lines "ui: show UIHome" 3 5

# Escape on the home screen closes the game.
sleep 0.5
xdotool windowfocus --sync "$wid" 2>/dev/null
xdotool key --window "$wid" Escape
wait_exit "Escape on the home screen"
echo "ok"
