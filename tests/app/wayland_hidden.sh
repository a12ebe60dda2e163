#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vorpy developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A hidden window is inactive on native Wayland, under a headless sway of its own, whose way
# of hiding a window is its scratchpad: a game started by keys and ended by SIGTERM after a
# second of play keeps its score in kept_shown.sav; a game started the same way, then
# hidden and ended by SIGTERM six seconds later, still hidden, keeps its score in
# kept_hidden.sav. The second game starts after the first one's keys have gone with their
# virtual keyboard, so sway gives its window the keyboard with no keymap.
# Arguments: the game binary.
set -eu
vorpy=$1
. "$(dirname "$0")/sway_session.sh"
vorpy=$(program_for_user "$vorpy")

# Whether sway holds the game's window with the property given true.
vorpy_is() {
    as_user "${client[@]}" swaymsg -t get_tree -r |
        jq -e "any(.. | objects | select(.app_id? == \"vorpy\"); $1 == true)" > /dev/null
}
hidden() { ! vorpy_is .visible; }
# Starts the game and a new game by keys, once sway has given the window the keyboard:
# Down lights the first item of the main menu, "Новая игра" without a kept game, and Enter
# chooses it; the title then counts the board's moves.
start() {
    rm -f game.sav
    as_user "${client[@]}" SDL_VIDEODRIVER=wayland SDL_AUDIODRIVER=dummy \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" "$vorpy" --seed 7 --scale 1 >> "hidden-$1.log" 2>&1 &
    game=$!
    wait_until 20 window_is 648x528 || { echo "no window: $(window)"; exit 1; }
    wait_until 10 vorpy_is .focused || { echo "the window never had the keyboard"; exit 1; }
    as_user "${client[@]}" wtype -k Down -k Return
    playing() { window_is 648x528 && [[ "$title" == *"("* ]]; }
    wait_until 10 playing || { echo "no game started: $title"; exit 1; }
    sleep 1
}
# Ends the game as a session's end does; it keeps the stage it played.
terminate() {
    end_program "$vorpy"
    wait "$game" || true
    [ -f game.sav ] || { echo "no game was kept for $1"; exit 1; }
    mv game.sav "$1"
}

start shown
terminate kept_shown.sav

start hidden
as_user "${client[@]}" swaymsg '[app_id="vorpy"] move scratchpad' > /dev/null
wait_until 5 hidden || { echo "the window was never hidden"; exit 1; }
sleep 6
terminate kept_hidden.sav
