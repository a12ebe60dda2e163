#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vorpy developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Keys from a virtual keyboard from the first moment of the windowed game on native
# Wayland, under a headless sway of its own: the game is started again and again, each
# time with Left held down at once, over and over while the window appears (Left does
# nothing in the main menu), then, once the window is there, Down four times and Enter,
# which light "Выход" and choose it: the game ends with 0 only when it saw every one of
# them. Writes one line a start to starts.txt: the start's number and how it ended
# ("ended" by itself, "crashed" with its status, "stayed" when a key was lost, or
# "no-window" when no window came within 20 seconds).
# Arguments: the game binary, the number of starts.
set -eu
vorpy=$1 starts=$2
. "$(dirname "$0")/sway_session.sh"
vorpy=$(program_for_user "$vorpy")
# Ends the game still running and waits for it.
stop_game() {
    end_program "$vorpy"
    wait "$game" || true
}
: > starts.txt
for start in $(seq "$starts"); do
    rm -f game.sav
    # As in wayland_window.sh: the sanitizers' options, but no leak report of SDL's keymaps.
    as_user "${client[@]}" SDL_VIDEODRIVER=wayland SDL_AUDIODRIVER=dummy \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" "$vorpy" --seed 7 --scale 1 >> keys.log 2>&1 &
    game=$!
    shown_or_gone() { window_is 648x528 || ! kill -0 "$game" 2>/dev/null; }
    # Left held down, again and again, until the window is there: it gets the keyboard
    # with a virtual keyboard's key held, before any other news of that keyboard.
    end=$((SECONDS + 20))
    while ! shown_or_gone && [ "$SECONDS" -lt "$end" ]; do
        as_user "${client[@]}" wtype -P Left -s 150 -p Left 2>> wtype.log || true
    done
    if ! shown_or_gone; then
        stop_game
        echo "$start no-window" >> starts.txt
        continue
    fi
    if kill -0 "$game" 2>/dev/null; then
        as_user "${client[@]}" wtype -k Left 2>> wtype.log || true
        as_user "${client[@]}" wtype -k Down -k Down -k Down -k Down -k Return 2>> wtype.log || true
    fi
    end=$((SECONDS + 10))
    while kill -0 "$game" 2>/dev/null && [ "$SECONDS" -lt "$end" ]; do sleep 0.05; done
    if kill -0 "$game" 2>/dev/null; then
        stop_game
        echo "$start stayed" >> starts.txt
        continue
    fi
    status=0
    wait "$game" || status=$?
    if [ "$status" = 0 ]; then echo "$start ended" >> starts.txt; else echo "$start crashed $status" >> starts.txt; fi
done
