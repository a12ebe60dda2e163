# SPDX-FileCopyrightText: 2026 The Vorpy developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the native Wayland scripts: starts a headless sway of its own, with no input
# devices (keys come from wtype's virtual keyboards, one of them there all along), and
# waits for it. Under root sway refuses to run: the compositor and the game then run as
# nobody, who is given the test folder. Sets client to the command prefix that runs a
# program as that user on that compositor, as_user and background to run commands so,
# wait_until, window and window_is for the game's window, and ends everything started in
# the background when the script exits. program_for_user gives the path from which that
# user can run a program, end_program ends it.
folder=$PWD
runtime=$(mktemp -d)
groups=()
cleanup() {
    for ((i = ${#groups[@]} - 1; i >= 0; i--)); do kill -- -"${groups[i]}" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$runtime"
}
trap cleanup EXIT
user=
if [ "$(id -u)" = 0 ]; then
    user=nobody
    chown "$user" "$runtime"
    # The test folder's links to the build's data may lead through folders closed to that
    # user (a build inside mktemp's): copies in their place.
    find "$folder" -maxdepth 1 -type l -print0 | while IFS= read -r -d '' link; do
        target=$(readlink -f "$link")
        rm "$link"
        cp -r "$target" "$link"
    done
    find "$folder" \( -type f -o -type d \) -exec chown "$user" {} +
    as_user() { runuser -u "$user" -- "$@"; }
else
    as_user() { "$@"; }
fi
chmod 700 "$runtime"
# The program as that user can run it, from a copy in the session's own folder: the folders
# above a build may be closed to others (mktemp's are), and the copy's path names this
# session's runs of it apart from other sessions' (end_program).
program_for_user() {
    install ${user:+-o "$user"} -m 755 "$1" "$runtime/"
    echo "$runtime/$(basename "$1")"
}
# Ends this session's runs of the program program_for_user gave, as a desktop's end does
# (SIGTERM), and no other session's, which may run beside it.
end_program() { pkill -TERM -f "^$1( |\$)" || true; }
# Starts the command in the background as that user, leading a process group of its own,
# so that runuser and what it runs end together.
background() {
    if [ -n "$user" ]; then
        setsid runuser -u "$user" -- "$@" &
    else
        setsid "$@" &
    fi
    groups+=($!)
}
# Only what the programs need: nothing of the caller's display or desktop leaks in.
session=(env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$runtime" XDG_RUNTIME_DIR="$runtime")

cat > "$runtime/sway.cfg" << 'EOF'
xwayland disable
output HEADLESS-1 resolution 1920x1200
# Floating at its own size, with no title bar or border: sway adds them once the window
# asks for server-side decorations, which would move its picture after it was found.
default_border none
default_floating_border none
for_window [title=".*"] floating enable, border none
EOF
chmod 644 "$runtime/sway.cfg"
background "${session[@]}" WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    sway -c "$runtime/sway.cfg" > sway.log 2>&1

# Waits until the command succeeds, up to the seconds given.
wait_until() {
    local seconds=$1
    shift
    local end=$((SECONDS + seconds))
    until "$@"; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.05
    done
}
compositor_up() {
    display=$(cd "$runtime" && ls wayland-* 2>/dev/null | grep -v '\.lock$' | head -n 1) &&
        [ -n "$display" ] && ipc=$(ls "$runtime"/sway-ipc.*.sock 2>/dev/null | head -n 1) &&
        [ -n "$ipc" ]
}
wait_until 30 compositor_up || { echo "sway did not start"; cat sway.log; exit 1; }
client=("${session[@]}" WAYLAND_DISPLAY="$display" SWAYSOCK="$ipc")

# A keyboard for the whole session, as a desktop's seat has one: wtype's own virtual
# keyboard goes when it ends, and a seat that gains a keyboard sends its keys only to the
# clients that have asked for that keyboard, which a busy program does a moment later: its
# first keys would be lost to every client. This one (a wtype that only waits) stays, so
# the game asks once, at start, and later keyboards only change its keymap.
background "${client[@]}" wtype -s 86400000
seat_has_keyboard() {
    as_user "${client[@]}" swaymsg -t get_inputs -r | jq -e 'any(.[]; .type == "keyboard")' > /dev/null
}
wait_until 10 seat_has_keyboard || { echo "the session's keyboard did not come"; exit 1; }

# The game's window as sway holds it: "x y width height title".
window() {
    as_user "${client[@]}" swaymsg -t get_tree -r |
        jq -r '.. | objects | select(.app_id? == "vorpy") |
            "\(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y) \(.window_rect.width) \(.window_rect.height) \(.name)"' |
        head -n 1
}
window_is() { read -r x y w h title <<< "$(window)" && [ "${w:-0}x${h:-0}" = "$1" ]; }
