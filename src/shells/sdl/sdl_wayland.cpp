// SPDX-FileCopyrightText: 2026 The Vorpy developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The wait on a native Wayland window's display connection, by libwayland's rules for a
// connection another part of the program (SDL) also reads; and the guards that keep SDL's
// Wayland keyboard from reading past a virtual keyboard's layouts or through a keymap it
// was never given.
#include "shells/sdl/sdl_wayland.h"

#include <dlfcn.h>
#include <poll.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace platform {

wl_display* wayland_display(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_WAYLAND)
        return nullptr;
    return info.info.wl.display;
}

bool wayland_wait_for_events(wl_display* display, int timeout_ms,
                             std::span<const int> also_watched) {
    // Events already queued are SDL's to dispatch: no sleep until they are.
    if (wl_display_prepare_read(display) != 0) return true;
    // What SDL asked of the compositor goes out before the sleep; a full socket takes the
    // rest when it drains, which the wait below sees as well.
    if (wl_display_flush(display) < 0 && errno != EAGAIN) {
        wl_display_cancel_read(display);
        return true;  // the connection broke: SDL's pump tells the game
    }
    std::vector<pollfd> watched{{wl_display_get_fd(display), POLLIN, 0}};
    for (const int descriptor : also_watched)
        if (descriptor >= 0) watched.push_back({descriptor, POLLIN, 0});
    const int ready = poll(watched.data(), watched.size(), timeout_ms);
    // Every prepared read ends in a read or a cancel, or other readers wait for ever.
    if (ready > 0 && (watched[0].revents & POLLIN) != 0)
        wl_display_read_events(display);
    else
        wl_display_cancel_read(display);
    return ready != 0;
}

namespace {

// The SDL key code of a keysym, for the keys the game reads (SDL names a Latin key by its
// lower-case character); SDLK_UNKNOWN for the rest, the modifiers among them.
SDL_Keycode sdl_key_of(xkb_keysym_t sym) {
    switch (sym) {
        case XKB_KEY_Return:
            return SDLK_RETURN;
        case XKB_KEY_KP_Enter:
            return SDLK_KP_ENTER;
        case XKB_KEY_Escape:
            return SDLK_ESCAPE;
        case XKB_KEY_BackSpace:
            return SDLK_BACKSPACE;
        case XKB_KEY_Tab:
            return SDLK_TAB;
        case XKB_KEY_Left:
            return SDLK_LEFT;
        case XKB_KEY_Up:
            return SDLK_UP;
        case XKB_KEY_Right:
            return SDLK_RIGHT;
        case XKB_KEY_Down:
            return SDLK_DOWN;
        case XKB_KEY_F11:
            return SDLK_F11;
        default:
            break;
    }
    if (sym >= XKB_KEY_A && sym <= XKB_KEY_Z) return static_cast<SDL_Keycode>(sym - 'A' + 'a');
    if (sym >= XKB_KEY_space && sym <= XKB_KEY_asciitilde) return static_cast<SDL_Keycode>(sym);
    return SDLK_UNKNOWN;
}

class SeatKeys final : public WaylandHeldKeys {
  public:
    SeatKeys(wl_display* display, SDL_Window* window, wl_surface* surface)
        : window_(window), surface_(surface), context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {
        registry_ = wl_display_get_registry(display);
        if (registry_ != nullptr) wl_registry_add_listener(registry_, &registry_listener, this);
    }
    ~SeatKeys() override {
        drop_keyboard();
        if (seat_ != nullptr) wl_seat_destroy(seat_);
        if (registry_ != nullptr) wl_registry_destroy(registry_);
        if (context_ != nullptr) xkb_context_unref(context_);
    }
    SeatKeys(const SeatKeys&) = delete;
    SeatKeys& operator=(const SeatKeys&) = delete;

  private:
    static void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version) {
        auto* self = static_cast<SeatKeys*>(data);
        // The first seat: a desktop with more has them for other people's keyboards.
        if (self->seat_ != nullptr || std::strcmp(interface, wl_seat_interface.name) != 0) return;
        self->seat_ = static_cast<wl_seat*>(
            wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, 4u)));
        if (self->seat_ != nullptr) wl_seat_add_listener(self->seat_, &seat_listener, self);
    }
    static void global_remove(void*, wl_registry*, std::uint32_t) {}
    static void capabilities(void* data, wl_seat* seat, std::uint32_t caps) {
        auto* self = static_cast<SeatKeys*>(data);
        const bool has_keyboard = (caps & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
        if (has_keyboard && self->keyboard_ == nullptr) {
            self->keyboard_ = wl_seat_get_keyboard(seat);
            if (self->keyboard_ != nullptr)
                wl_keyboard_add_listener(self->keyboard_, &keyboard_listener, self);
        } else if (!has_keyboard) {
            self->drop_keyboard();
        }
    }
    static void seat_name(void*, wl_seat*, const char*) {}

    static void keymap(void* data, wl_keyboard*, std::uint32_t format, int fd, std::uint32_t size) {
        auto* self = static_cast<SeatKeys*>(data);
        if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || self->context_ == nullptr || size == 0) {
            close(fd);
            return;
        }
        void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        close(fd);
        if (text == MAP_FAILED) return;
        xkb_keymap* keymap =
            xkb_keymap_new_from_buffer(self->context_, static_cast<const char*>(text),
                                       strnlen(static_cast<const char*>(text), size),
                                       XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
        munmap(text, size);
        self->forget_keymap();
        if (keymap == nullptr) return;
        self->keymap_ = keymap;
        self->state_ = xkb_state_new(keymap);
        // SDL's own test: a virtual keyboard's layout has no name.
        self->virtual_ = xkb_keymap_layout_get_name(keymap, 0) == nullptr;
    }
    static void enter(void* data, wl_keyboard*, std::uint32_t, wl_surface* surface,
                      wl_array* keys) {
        auto* self = static_cast<SeatKeys*>(data);
        self->held_at_enter_.clear();
        if (!self->virtual_ || self->state_ == nullptr || surface != self->surface_) return;
        const auto* key = static_cast<const std::uint32_t*>(keys->data);
        for (std::size_t i = 0; i < keys->size / sizeof(std::uint32_t); ++i)
            self->held_at_enter_.push_back(key[i]);
    }
    static void leave(void* data, wl_keyboard*, std::uint32_t, wl_surface*) {
        static_cast<SeatKeys*>(data)->held_at_enter_.clear();
    }
    static void key(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
                    std::uint32_t state) {
        auto* self = static_cast<SeatKeys*>(data);
        const auto held = std::find(self->held_at_enter_.begin(), self->held_at_enter_.end(), key);
        if (held == self->held_at_enter_.end()) return;
        self->held_at_enter_.erase(held);
        // Pressed again, it is SDL's like any other key; released, its press was lost.
        if (state == WL_KEYBOARD_KEY_STATE_RELEASED) self->pass_on(key);
    }
    static void modifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
                          std::uint32_t latched, std::uint32_t locked, std::uint32_t group) {
        auto* self = static_cast<SeatKeys*>(data);
        if (self->state_ != nullptr)
            xkb_state_update_mask(self->state_, depressed, latched, locked, 0, 0, group);
    }
    static void repeat_info(void*, wl_keyboard*, std::int32_t, std::int32_t) {}

    // The press of a key SDL did not pass on, as SDL would have given it.
    void pass_on(std::uint32_t key) {
        const xkb_keycode_t code = key + 8;  // evdev codes are 8 below the X key codes
        const SDL_Keycode sym = sdl_key_of(xkb_state_key_get_one_sym(state_, code));
        const Uint32 window_id = SDL_GetWindowID(window_);
        if (sym != SDLK_UNKNOWN) {
            SDL_Event event{};
            event.type = SDL_KEYDOWN;
            event.key.windowID = window_id;
            event.key.state = SDL_PRESSED;
            event.key.keysym.sym = sym;
            event.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
            SDL_PushEvent(&event);
            event.type = SDL_KEYUP;
            event.key.state = SDL_RELEASED;
            SDL_PushEvent(&event);
        }
        char text[sizeof(SDL_TextInputEvent::text)] = {};
        xkb_state_key_get_utf8(state_, code, text, sizeof text);
        const auto first = static_cast<unsigned char>(text[0]);
        if (first >= 0x20 && first != 0x7F && SDL_IsTextInputActive()) {
            SDL_Event event{};
            event.type = SDL_TEXTINPUT;
            event.text.windowID = window_id;
            std::memcpy(event.text.text, text, sizeof text);
            SDL_PushEvent(&event);
        }
    }

    void forget_keymap() {
        if (state_ != nullptr) xkb_state_unref(state_);
        if (keymap_ != nullptr) xkb_keymap_unref(keymap_);
        state_ = nullptr;
        keymap_ = nullptr;
        virtual_ = false;
    }
    void drop_keyboard() {
        if (keyboard_ != nullptr) {
            if (wl_keyboard_get_version(keyboard_) >= WL_KEYBOARD_RELEASE_SINCE_VERSION)
                wl_keyboard_release(keyboard_);
            else
                wl_keyboard_destroy(keyboard_);
        }
        keyboard_ = nullptr;
        held_at_enter_.clear();
        forget_keymap();
    }

    static constexpr wl_registry_listener registry_listener{global, global_remove};
    static constexpr wl_seat_listener seat_listener{capabilities, seat_name};
    static constexpr wl_keyboard_listener keyboard_listener{keymap, enter,     leave,
                                                            key,    modifiers, repeat_info};

    SDL_Window* window_;
    wl_surface* surface_;
    xkb_context* context_;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    wl_keyboard* keyboard_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* state_ = nullptr;
    bool virtual_ = false;
    std::vector<std::uint32_t> held_at_enter_;  // evdev codes, as the enter listed them
};

}  // namespace

std::unique_ptr<WaylandHeldKeys> WaylandHeldKeys::watch(wl_display* display, SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (display == nullptr || window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_WAYLAND)
        return nullptr;
    return std::make_unique<SeatKeys>(display, window, info.info.wl.surface);
}

}  // namespace platform

// SDL 2.26's Wayland keyboard reaches libxkbcommon with what libxkbcommon cannot take in
// two cases a player meets; the program defines the functions concerned, and since SDL is
// linked to libxkbcommon, the dynamic linker resolves SDL's calls to these definitions
// first. Each mends its case and hands the call on to libxkbcommon's own function.
namespace {
// libxkbcommon's own definition of the function named.
template <typename Function>
Function xkbcommon_function(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}
}  // namespace

// Keys from a virtual keyboard (wtype, an on-screen keyboard, a remote desktop: a keymap
// whose layout has no name) are looked up by SDL as keysyms, with
// xkb_keymap_key_get_syms_by_level and the layout the keyboard's last modifiers event
// named. Until the first such event that layout is XKB_LAYOUT_INVALID (0xffffffff), and a
// key that comes first (one held as the window gets the keyboard, or pressed at once)
// reaches libxkbcommon with it. libxkbcommon 1.5 wraps an out-of-range layout into range
// with num_layouts + (layout % num_layouts) for a negative one, which for -1 on a keymap of
// one layout is 1: one past the key's only layout, whose type pointer is whatever memory
// follows. SDL then dies on it, or takes a wrong keysym and drops the key. Here the
// invalid layout becomes the first, the one a keyboard's state starts in.
extern "C" int xkb_keymap_key_get_syms_by_level(xkb_keymap* keymap, xkb_keycode_t key,
                                                xkb_layout_index_t layout, xkb_level_index_t level,
                                                const xkb_keysym_t** syms_out) {
    using LookUp = int (*)(xkb_keymap*, xkb_keycode_t, xkb_layout_index_t, xkb_level_index_t,
                           const xkb_keysym_t**);
    static const auto look_up = xkbcommon_function<LookUp>("xkb_keymap_key_get_syms_by_level");
    if (look_up == nullptr) {
        if (syms_out != nullptr) *syms_out = nullptr;
        return 0;
    }
    return look_up(keymap, key, layout == XKB_LAYOUT_INVALID ? 0 : layout, level, syms_out);
}

// A seat can have a keyboard and no keymap to give: wlroots' compositors (sway among them)
// send none while the seat's last-used keyboard is gone and no other has been used since
// (a virtual keyboard that ended, a keyboard unplugged beside another). SDL then has no
// keymap and no state, yet the modifiers event that comes with every keyboard focus has
// SDL update that null state and walk that null keymap's keys, and libxkbcommon reads
// through both. Without them there is nothing to update or walk: SDL goes on as with a
// keyboard that sends no keys until its keymap comes.
extern "C" xkb_state_component xkb_state_update_mask(
    xkb_state* state, xkb_mod_mask_t depressed_mods, xkb_mod_mask_t latched_mods,
    xkb_mod_mask_t locked_mods, xkb_layout_index_t depressed_layout,
    xkb_layout_index_t latched_layout, xkb_layout_index_t locked_layout) {
    using Update =
        xkb_state_component (*)(xkb_state*, xkb_mod_mask_t, xkb_mod_mask_t, xkb_mod_mask_t,
                                xkb_layout_index_t, xkb_layout_index_t, xkb_layout_index_t);
    static const auto update = xkbcommon_function<Update>("xkb_state_update_mask");
    if (state == nullptr || update == nullptr) return static_cast<xkb_state_component>(0);
    return update(state, depressed_mods, latched_mods, locked_mods, depressed_layout,
                  latched_layout, locked_layout);
}

extern "C" void xkb_keymap_key_for_each(xkb_keymap* keymap, xkb_keymap_key_iter_t iter,
                                        void* data) {
    using ForEach = void (*)(xkb_keymap*, xkb_keymap_key_iter_t, void*);
    static const auto for_each = xkbcommon_function<ForEach>("xkb_keymap_key_for_each");
    if (keymap != nullptr && for_each != nullptr) for_each(keymap, iter, data);
}
