#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vorpy developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A minimised window is inactive, under a window manager (openbox) on the X server
# xvfb-run gives it: a game started and ended by SIGTERM after a second of play keeps its
# score in kept_shown.sav; a game started the same way, then minimised and ended by
# SIGTERM six seconds later, still minimised, keeps its score in kept_minimised.sav (the
# kept game holds the score as the last frame left it). Arguments: the game binary, then
# the click point "x,y" of the main menu's new game.
set -eu
vorpy=$1 new_game=$2
unset SDL_VIDEODRIVER  # the tests run with the dummy driver; this one needs the X server
. "$(dirname "$0")/game_window.sh"
pid= wm=
trap 'kill ${wm:-} 2>/dev/null || true' EXIT
start_window_manager

start() {
    open_game_window "$vorpy" --seed 7 --scale 1
    xdotool mousemove --window "$wid" "${new_game%,*}" "${new_game#*,}" click 1
    sleep 1
}
# Ends the game as a session's end does; it keeps the stage it played.
terminate() {
    kill -TERM "$pid"
    wait "$pid" || true
    pid=
    mv game.sav "$1"
}
# Waits until the window manager shows the window as the state given.
wait_for_state() {
    for _ in $(seq 100); do
        xprop -id "$wid" WM_STATE | grep -q "window state: $1" && return 0
        sleep 0.05
    done
    echo "the window never became $1"
    return 1
}

start
terminate kept_shown.sav

start
xdotool windowminimize --sync "$wid"
wait_for_state Iconic
sleep 6
terminate kept_minimised.sav
