# SPDX-FileCopyrightText: 2026 The Vorpy developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the real-window scripts: starts the windowed game under the X server, with
# the dummy audio driver and its log in real.log, and waits for its window; or starts a
# window manager first.

# open_game_window COMMAND...: runs the command in the background (pid), its output added
# to real.log, and sets wid to its window, focused, with the mouse at its top left. The
# script's exit ends it, and the window manager (wm) or X server (server) the script
# started.
open_game_window() {
    unset SDL_VIDEODRIVER  # the tests run with the dummy driver; this one needs the X server
    SDL_AUDIODRIVER=dummy "$@" >> real.log 2>&1 &
    pid=$!
    trap 'kill ${pid:-} ${wm:-} ${server:-} 2>/dev/null || true' EXIT
    wid=$(timeout 20 xdotool search --sync --pid "$pid" --class vorpy | head -n 1)
    xdotool windowfocus --sync "$wid"
    xdotool mousemove --window "$wid" 0 0
    sleep 1
}

# start_window_manager: runs openbox in the background (wm), with its log in wm.log, and
# waits until it has taken the screen. The exit trap open_game_window sets ends it.
start_window_manager() {
    openbox --sm-disable > wm.log 2>&1 &
    wm=$!
    for _ in $(seq 200); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.05
    done
}
