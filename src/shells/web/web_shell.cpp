// SPDX-FileCopyrightText: 2026 The Vorpy developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game in a browser page: the entry the page's script starts, and the message loop run
// by the browser instead of by the program. A pass runs per animation frame or timer when
// the game has something due, and at once for each input the page hands over, so the canvas
// changes in the same animation frame as the click; nothing is scheduled while nothing is due.
// What changed in the framebuffer goes to the page's canvas. While a message box is open
// on the page the game is held: no pass, no input and no present until the player's OK.
//
// The page sends the data in parts: what the main menu needs before the game starts (for
// English, the English set's part of it too, asked for once the language is known), the
// other screens' pictures right after the first frame, the music after those. Until the
// second part is there, the player's presses wait in the order they came, so that no step
// of the game reads a file that has not arrived.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/message_loop.h"
#include "app/startup.h"
#include "base/game_states.h"
#include "flow/flow.h"
#include "flow/kept_game.h"
#include "platform/clock.h"
#include "platform/cp1251.h"
#include "platform/data_folders.h"
#include "platform/desktop.h"
#include "platform/locale.h"
#include "platform/raster.h"
#include "platform/window.h"
#include "shells/web/canvas_copy.h"
#include "shells/web/web_audio.h"
#include "shells/web/web_desktop.h"

namespace {

// Where the page's file system holds the data (packed by scripts/web) and the player's own
// files (IndexedDB, restored by the page before the game starts).
constexpr const char* data_folder = "/vorpy/data/";
constexpr const char* player_folder = "/vorpy/player/";

// The running page's state: the window, its services and what the browser has been asked
// to call back.
struct WebShell {
    platform::Window window;
    platform::WebDesktop desktop;
    platform::WebAudio audio;
    std::optional<std::uint32_t> seed;
    bool started = false;
    bool rest_arrived = false;
    std::vector<platform::Message> held;  // inputs waiting for the rest of the data
    platform::CanvasCopy canvas;
    bool frame_requested = false;
    long timer = 0;  // emscripten's timeout id, 0 for none
    std::int64_t timer_due = 0;
    bool ended = false;
};

WebShell* shell = nullptr;

EM_JS(void, page_open_canvas, (int width, int height, int english),
      { VorpyPage.openCanvas(width, height, english); });
// The rectangles go as left, top, right, bottom words.
static_assert(sizeof(platform::CanvasCopy::Rect) == 4 * sizeof(int));
EM_JS(void, page_present,
      (const std::uint32_t* rgba, int width, int height, const platform::CanvasCopy::Rect* rects,
       int count),
      { VorpyPage.present(HEAPU8, HEAP32, rgba, width, height, rects >> 2, count); });
EM_JS(void, page_game_ended, (int exit_code), { VorpyPage.gameEnded(exit_code); });
EM_JS(void, page_load_english_first, (), { VorpyPage.loadEnglishFirst(); });

void present() {
    // Under a message box the canvas keeps what it showed when the box opened; the touched
    // tiles add up for the present after the OK.
    if (shell->desktop.held()) return;
    platform::Window& window = shell->window;
    platform::CanvasCopy& canvas = shell->canvas;
    const std::vector<platform::CanvasCopy::Rect> changes = canvas.update(window.framebuffer());
    if (canvas.width() <= 0 || canvas.height() <= 0) return;
    page_present(canvas.pixels(), canvas.width(), canvas.height(), changes.data(),
                 static_cast<int>(changes.size()));
    window.forget_touches();
}

void cancel_timer() {
    if (shell->timer != 0) emscripten_clear_timeout(shell->timer);
    shell->timer = 0;
}

void finish() {
    shell->ended = true;
    cancel_timer();
    present();
    app::close_game();
    page_game_ended(app::app_state().exit_code);
}

// Passes until no message waits or a message box holds the game, then one present of what
// they changed.
void run_passes() {
    if (shell->ended || shell->desktop.held()) return;
    do {
        if (!app::loop_pass(shell->window)) {
            finish();
            return;
        }
    } while (!shell->desktop.held() && platform::messages_waiting());
    present();
}

void schedule();

// Whether an input may reach the game before the rest of the data has: the pointer's moves
// and the window's activation only light items and pause or resume, and only while no
// earlier input waits, so that the game still takes every input in the order it came.
bool may_pass_early(platform::MessageType type) {
    using platform::MessageType;
    return shell->held.empty() &&
           (type == MessageType::mouse_move || type == MessageType::mouse_leave ||
            type == MessageType::activate);
}

// An input from the page: to the game now, or held until the rest of the data is there.
void take_input(const platform::Message& message) {
    if (shell->started && (shell->rest_arrived || may_pass_early(message.type)))
        platform::post_message(message);
    else
        shell->held.push_back(message);
}

EM_BOOL on_animation_frame(double, void*) {
    shell->frame_requested = false;
    run_passes();
    schedule();
    return EM_FALSE;
}

void on_timer(void*) {
    shell->timer = 0;
    if (!shell->frame_requested) {
        shell->frame_requested = true;
        emscripten_request_animation_frame(on_animation_frame, nullptr);
    }
}

// Asks the browser for the next pass: the next animation frame when one is due now, a
// timer for a later due time, nothing when nothing is due or a message box holds the game.
void schedule() {
    if (shell->ended || shell->frame_requested) return;
    const std::int64_t due = shell->desktop.held()          ? never_due
                             : platform::messages_waiting() ? due_now
                                                            : app::next_frame_due();
    if (due == never_due) {
        cancel_timer();
        return;
    }
    const std::int64_t now = platform::clock().counter();
    if (due <= now) {
        cancel_timer();
        shell->frame_requested = true;
        emscripten_request_animation_frame(on_animation_frame, nullptr);
        return;
    }
    if (shell->timer != 0 && shell->timer_due == due) return;
    if (shell->timer != 0) emscripten_clear_timeout(shell->timer);
    const std::int64_t per_ms = platform::clock().frequency() / 1000;
    // Rounded up, so that the pass never comes before its due time.
    const double ms = static_cast<double>((due - now + per_ms - 1) / per_ms);
    shell->timer_due = due;
    shell->timer = emscripten_set_timeout(on_timer, ms, nullptr);
}

}  // namespace

extern "C" {

// One input from the page, as the window message it is on the desktop; the passes it
// causes run at once. Returns 1 when the game then waits for a typed name, for the page to
// bring up the on-screen keyboard.
EMSCRIPTEN_KEEPALIVE int vorpy_input(int type, int code, int x, int y) {
    if (shell == nullptr || shell->ended) return 0;
    // Only the inputs a page gives: nothing that would end or repaint the game.
    using platform::MessageType;
    const auto message_type = static_cast<MessageType>(type);
    switch (message_type) {
        case MessageType::activate:
        case MessageType::key_down:
        case MessageType::character:
        case MessageType::mouse_move:
        case MessageType::left_button:
        case MessageType::mouse_leave:
            break;
        default:
            return 0;
    }
    const platform::Message message{message_type, static_cast<std::uint32_t>(code), x, y};
    if (shell->desktop.held()) {
        // The player's input is the message box's alone; whether the window is active still
        // counts once the game goes on.
        if (message_type == MessageType::activate) take_input(message);
        return 0;
    }
    take_input(message);
    if (!shell->started) return 0;
    run_passes();
    schedule();
    return !shell->ended && flow::flow_state().game_state == NAME_ENTRY ? 1 : 0;
}

// Text the player typed, in UTF-8, as the characters the desktop's text input gives.
EMSCRIPTEN_KEEPALIVE void vorpy_type(const char* utf8) {
    if (shell == nullptr || shell->ended || shell->desktop.held()) return;
    for (const char byte : platform::utf8_to_cp1251(utf8))
        take_input({platform::MessageType::character, static_cast<unsigned char>(byte)});
    if (!shell->started) return;
    run_passes();
    schedule();
}

// The rest of the data has come: the pictures of the later screens are loaded, and the
// inputs held until now go to the game in their order.
EMSCRIPTEN_KEEPALIVE void vorpy_rest_arrived() {
    if (shell == nullptr || shell->ended || !shell->started || shell->rest_arrived) return;
    shell->rest_arrived = true;
    app::load_later_screen_pictures();
    for (const platform::Message& message : shell->held)
        platform::post_message(message);
    shell->held.clear();
    run_passes();
    schedule();
}

// The player's OK on the last message box the page had open: the game goes on from where the
// box held it, what it drew meanwhile put on the canvas first.
EMSCRIPTEN_KEEPALIVE void vorpy_dialog_closed() {
    if (shell == nullptr) return;
    shell->desktop.dismissed();
    present();
    schedule();
}

// The music files have come (the page loads them after the first frame).
EMSCRIPTEN_KEEPALIVE void vorpy_music_arrived() {
    if (shell == nullptr || shell->ended || !shell->started) return;
    shell->audio.music_arrived();
    schedule();
}

// The page is going away or out of sight: a full game under way is kept, as an end from
// outside keeps it on the desktop; the page then stores the player's files.
EMSCRIPTEN_KEEPALIVE void vorpy_keep_game() {
    if (shell == nullptr || shell->ended || !shell->started) return;
    flow::keep_game_at_exit();
}

// The game's start, once the main menu's files of the game's language are there.
EMSCRIPTEN_KEEPALIVE void vorpy_start() {
    if (shell == nullptr || shell->started) return;
    shell->started = true;
    platform::set_desktop(&shell->desktop);
    platform::set_audio(&shell->audio);
    const platform::DataFolders folders{data_folder, player_folder, player_folder};
    platform::set_data_folders(folders);
    platform::prepare_user_folder(folders, "score.sco");

    app::prepare_globals();
    app::place_window(shell->desktop.screen_width(), shell->desktop.screen_height());
    app::create_window(shell->window);
    page_open_canvas(shell->window.client_width(), shell->window.client_height(),
                     platform::language() == platform::Language::english ? 1 : 0);
    app::start_up(shell->window, shell->seed);
    platform::post_message({platform::MessageType::paint});
    run_passes();
    schedule();
}

}  // extern "C"

int main(int argc, char** argv) {
    static WebShell web_shell;
    shell = &web_shell;
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    platform::set_language(app::chosen_language(args, platform::locale_of_process()));
    for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == "--seed") {
            if (const auto value = app::parse_number(args[i + 1], 0, 0xFFFFFFFF))
                shell->seed = static_cast<std::uint32_t>(*value);
        }
    }
    // The page has the Russian set's part for the main menu before the game starts; the
    // English set's part comes when the game is in English, and the page then starts it.
    if (platform::language() == platform::Language::english)
        page_load_english_first();
    else
        vorpy_start();
    return 0;
}
