// SPDX-FileCopyrightText: 2026 The Vorpy developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The headless shell: options, the script's commands, and the run from start-up to
// the end of the loop or of the script.
#include "shells/headless/headless.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#include <limits>
#include <vector>

#include "app/command_line.h"
#include "app/message_loop.h"
#include "app/startup.h"
#include "base/random.h"
#include "board/board.h"
#include "menu/windowmenu.h"
#include "platform/audio.h"
#include "platform/cp1251.h"
#include "platform/desktop.h"
#include "platform/png.h"
#include "platform/termination.h"
#include "platform/window.h"
#include "shells/headless/state_dump.h"

namespace app {

namespace {

// The virtual clock stays within about 31 years, so its 10 MHz count and the game's
// times taken from it keep far from their types' limits whatever the script waits.
constexpr std::int64_t max_clock_ms = 1'000'000'000'000;

std::optional<platform::LocalDate> parse_date(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto year = parse_number(text.substr(0, 4), 1, 9999);
    const auto month = parse_number(text.substr(5, 2), 1, 12);
    const auto day = parse_number(text.substr(8, 2), 1, 31);
    if (!year || !month || !day) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(static_cast<int>(*year)),
                                           std::chrono::month(static_cast<unsigned>(*month)),
                                           std::chrono::day(static_cast<unsigned>(*day))};
    if (!date.ok()) return std::nullopt;
    return platform::LocalDate{static_cast<int>(*day), static_cast<int>(*month) - 1};
}

// Splits on spaces and tabs only, so a run of separators yields no empty word and a blank line
// yields an empty vector.
std::vector<std::string_view> split_words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
            ++pos;
        const std::size_t start = pos;
        while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t')
            ++pos;
        if (pos > start) words.push_back(line.substr(start, pos - start));
    }
    return words;
}

// What follows the command word and one separator: the text of type and screenshot.
std::string_view rest_of_line(std::string_view line) {
    // Finds the start of the command word and then the first space or tab after it. Only that one
    // separator is dropped, so "type  ab" gives " ab" with its leading space. A line holding just
    // the command, or no word at all, gives an empty view, because find_first_of from npos stays
    // npos.
    const std::size_t start = line.find_first_not_of(" \t");
    const std::size_t gap = line.find_first_of(" \t", start);
    return gap == std::string_view::npos ? std::string_view() : line.substr(gap + 1);
}

// Looks the name up among named_menus() in turn. An unknown name gives nullptr, which run treats
// as a line not understood.
windowmenu* menu_named(std::string_view name) {
    for (const NamedMenu& menu : named_menus())
        if (menu.name == name) return menu.menu;
    return nullptr;
}

// A key pressed and released as the SDL shell passes it on: the key, then for a key
// that types, its character.
bool press_key(std::string_view name) {
    // Only names in this table are pressed. For any other name nothing is posted and false is
    // returned. Each hit posts key_down with the platform key code, and, for space, h and m, a
    // character message with that byte as well.
    static constexpr struct {
        std::string_view name;
        std::uint32_t key;
        char typed;
    } keys[] = {{"up", platform::VK_UP, 0},        {"down", platform::VK_DOWN, 0},
                {"left", platform::VK_LEFT, 0},    {"right", platform::VK_RIGHT, 0},
                {"enter", platform::VK_RETURN, 0}, {"space", platform::VK_SPACE, ' '},
                {"h", platform::VK_H, 'h'},        {"m", platform::VK_M, 'm'},
                {"f11", platform::VK_F11, 0}};
    for (const auto& k : keys) {
        if (k.name != name) continue;
        platform::post_message({platform::MessageType::key_down, k.key});
        if (k.typed != 0)
            platform::post_message(
                {platform::MessageType::character, static_cast<unsigned char>(k.typed)});
        return true;
    }
    return false;
}

// done lets the script go on. Any other outcome stops it in run_headless: loop_ended prints a last
// dump and the exit line, and the rest are reported on err with exit code 2.
enum class Outcome { done, loop_ended, not_understood, failed, frame_limit };

// Carries out script lines against the running game.
class Session {
  public:
    // Only references are kept, so the options, window, clock and stream must outlive the session.
    Session(const HeadlessOptions& options, platform::Window& window, platform::VirtualClock& clock,
            std::ostream& out)
        : options_(options), window_(window), clock_(clock), out_(out) {}

    Outcome run(std::string_view line);
    // One JSON line per dump, flushed so a reader of the output sees it at once. The cursor makes
    // each dump hold only the boxes, files and effects new since the one before.
    void dump() { out_ << state_json(cursor_) << '\n' << std::flush; }

  private:
    Outcome frames(std::int64_t count);
    Outcome wait_us(std::int64_t us);
    Outcome run_ms(std::int64_t ms);
    Outcome set_board(std::span<const std::string_view> values);
    static void post(platform::MessageType type, std::uint32_t code = 0, int x = 0, int y = 0) {
        platform::post_message({type, code, x, y});
    }

    const HeadlessOptions& options_;
    platform::Window& window_;
    platform::VirtualClock& clock_;
    std::ostream& out_;
    DumpCursor cursor_;
    // Counts passes over the whole script, across every command, for the max_frames check.
    std::int64_t frames_run_ = 0;
    // The Escape key changed since the last frame: a real key press would have come
    // with a message.
    bool escape_changed_ = false;
};

// The limit is checked before each pass, so no more than max_frames passes ever run, and a count
// of 0 runs none. A pass that ends the loop stops the count at once.
Outcome Session::frames(std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i) {
        if (options_.max_frames && frames_run_ >= *options_.max_frames) return Outcome::frame_limit;
        ++frames_run_;
        // The pass about to run sees the new Escape state, so later steps of run_ms may pace by
        // due time again.
        escape_changed_ = false;
        if (!loop_pass(window_)) return Outcome::loop_ended;
    }
    return Outcome::done;
}

// Input first: each waiting message is taken by a pass of its own at the present time.
// Then time runs on a grid of whole milliseconds from here: every step has a frame, or,
// pacing by due times, only the first step at or after the loop's next due time (a
// frame owed at once, or a message a frame posted, waits for the next step, as a frame
// every millisecond would).
Outcome Session::run_ms(std::int64_t ms) {
    // Ticks in one millisecond. At the 10 MHz count this is 10,000, and all times below sit on
    // multiples of it from start.
    const std::int64_t step = clock_.frequency() / 1000;
    // Keeps the clock, in whole milliseconds after the span, at or below max_clock_ms; a longer
    // span fails without moving the clock.
    if (ms > max_clock_ms - clock_.counter() / step) return Outcome::failed;
    // Each waiting message gets a pass of its own before any time passes. If a pass ends the loop
    // or meets the frame limit, that outcome is returned.
    while (platform::messages_waiting())
        if (const Outcome o = frames(1); o != Outcome::done) return o;
    // Steps are placed at start plus a whole number of steps, not added one to another, so no
    // rounding builds up over a long run.
    const std::int64_t start = clock_.counter();
    std::int64_t done = 0;
    while (done < ms) {
        std::int64_t next = done + 1;
        // Due pacing is used only when nothing is waiting and Escape has not changed. Otherwise
        // the next step is simply the next millisecond, as with every_ms.
        if (options_.pace == HeadlessOptions::Pace::due && !platform::messages_waiting() &&
            !escape_changed_) {
            const std::int64_t due = next_frame_due();
            // No frame will ever be due, so the rest of the span passes without frames; the final
            // advance below covers it.
            if (due == never_due) break;
            // Rounds the due time up to a whole step. With start 0, a step of 10,000 and due
            // 25,000, next is 3. Because due lies past the clock, next is always above done, so
            // the loop moves on. A due time already reached keeps next at done + 1.
            if (due > clock_.counter()) next = (due - start + step - 1) / step;
        }
        // A frame due after the span's end is left for a later command.
        if (next > ms) break;
        clock_.advance_ticks(start + next * step - clock_.counter());
        done = next;
        if (const Outcome o = frames(1); o != Outcome::done) return o;
    }
    // Brings the clock to exactly the end of the span. This is zero when the last step already
    // reached it.
    clock_.advance_ticks(start + ms * step - clock_.counter());
    return Outcome::done;
}

// Moves the clock with no frame at all, so posted messages stay waiting for the next frames or
// run. The counter divided by 10 gives microseconds at 10 ticks each.
Outcome Session::wait_us(std::int64_t us) {
    const std::int64_t now_us = clock_.counter() / 10;
    if (us > max_clock_ms * 1000 - now_us) return Outcome::failed;
    clock_.advance_us(us);
    return Outcome::done;
}

// The values are read in cell order and each must lie in -1..tile_kinds-1. Any wrong count or
// value returns before place_board, so the board in play is untouched.
Outcome Session::set_board(std::span<const std::string_view> values) {
    rules::Board board{};
    if (values.size() != board.cells.size()) return Outcome::not_understood;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto value = parse_number(values[i], -1, rules::tile_kinds - 1);
        if (!value) return Outcome::not_understood;
        board.cells[i] = static_cast<std::int32_t>(*value);
    }
    rules::place_board(board);
    return Outcome::done;
}

// Each command needs its exact argument count and numbers in range; anything else falls through to
// not_understood. words[0] is safe because run_headless never passes a blank or comment line.
Outcome Session::run(std::string_view line) {
    using platform::MessageType;
    const std::vector<std::string_view> words = split_words(line);
    const std::string_view command = words[0];
    const std::size_t argc = words.size() - 1;
    // Asking for a word past the last argument gives no number, not a read past the vector.
    const auto number = [&](std::size_t i, std::int64_t min, std::int64_t max) {
        return i <= argc ? parse_number(words[i], min, max) : std::nullopt;
    };
    // Positions outside the window are accepted as long as they lie within this range.
    constexpr std::int64_t coordinate_min = -32768, coordinate_max = 65535;

    if (command == "frames" && argc == 1) {
        if (const auto n = number(1, 0, 1'000'000'000)) return frames(*n);
    } else if ((command == "wait" || command == "wait_us") && argc == 1) {
        // "wait" counts milliseconds and "wait_us" microseconds. Even max_clock_ms times 1000 fits
        // in 64 bits, and wait_us then rejects what would pass the clock's limit.
        if (const auto t = number(1, 0, max_clock_ms))
            return wait_us(command == "wait" ? *t * 1000 : *t);
    } else if (command == "run" && argc == 1) {
        if (const auto t = number(1, 0, max_clock_ms)) return run_ms(*t);
    } else if ((command == "move" || command == "click") && argc == 2) {
        const auto x = number(1, coordinate_min, coordinate_max);
        const auto y = number(2, coordinate_min, coordinate_max);
        if (x && y) {
            post(command == "move" ? MessageType::mouse_move : MessageType::left_button, 0,
                 static_cast<int>(*x), static_cast<int>(*y));
            return Outcome::done;
        }
    } else if (command == "click_cell" && argc == 2) {
        // Column and row are checked against the board's size, then turned into the cell's centre
        // in pixels.
        const auto column = number(1, 0, rules::board_columns - 1);
        const auto row = number(2, 0, rules::board_rows - 1);
        if (column && row) {
            post(MessageType::left_button, 0,
                 rules::cell_center_x(static_cast<std::int32_t>(*column)),
                 rules::cell_center_y(static_cast<std::int32_t>(*row)));
            return Outcome::done;
        }
    } else if (command == "click_item" && argc == 2) {
        windowmenu* menu = menu_named(words[1]);
        const auto item = number(2, 1, windowmenu::max_items);
        // Item numbers start at 1 and may not pass the menu's own item count, the same numbering
        // as the dump's menu arrays.
        if (menu != nullptr && item && *item <= menu->item_count) {
            const Point centre = item_centre(*menu, static_cast<std::int32_t>(*item));
            post(MessageType::left_button, 0, centre.x, centre.y);
            return Outcome::done;
        }
    } else if (command == "leave" && argc == 0) {
        post(MessageType::mouse_leave);
        return Outcome::done;
    } else if (command == "key" && argc == 1) {
        if (press_key(words[1])) return Outcome::done;
    } else if (command == "char" && argc == 1) {
        // Any 32-bit code is posted as it is, without a check that the game knows it.
        if (const auto code = number(1, 0, 0xFFFFFFFF)) {
            post(MessageType::character, static_cast<std::uint32_t>(*code));
            return Outcome::done;
        }
    } else if (command == "type" && argc >= 1) {
        // The text is converted to Windows-1251 and each byte is posted as a character. The
        // unsigned char cast keeps bytes above 127 as codes 128..255 rather than negative ones.
        for (const char c : platform::utf8_to_cp1251(rest_of_line(line)))
            post(MessageType::character, static_cast<unsigned char>(c));
        return Outcome::done;
    } else if (command == "escape" && argc == 1 && (words[1] == "down" || words[1] == "up")) {
        const bool down = words[1] == "down";
        if (platform::recording_desktop().escape != down) {
            escape_changed_ = true;
            // The key going down types its character, as on the desktop.
            if (down) post(MessageType::character, 27);
        }
        platform::recording_desktop().escape = down;
        return Outcome::done;
    } else if (command == "activate" && argc == 1) {
        if (const auto active = number(1, 0, 1)) {
            post(MessageType::activate, static_cast<std::uint32_t>(*active));
            return Outcome::done;
        }
    } else if ((command == "close" || command == "paint") && argc == 0) {
        post(command == "close" ? MessageType::close : MessageType::paint);
        return Outcome::done;
    } else if (command == "term" && argc == 0) {
        // As SIGTERM's handler would: the next pass keeps the game and ends the loop.
        platform::request_termination(SIGTERM);
        // The command's outcome is that pass's: loop_ended when the loop ends, or frame_limit if
        // the limit is already reached.
        return frames(1);
    } else if (command == "seed" && argc == 1) {
        if (const auto seed = number(1, 0, 0xFFFFFFFF)) {
            seed_random(static_cast<std::uint32_t>(*seed));
            return Outcome::done;
        }
    } else if (command == "setboard") {
        // Every remaining word goes to set_board, which checks their count itself.
        return set_board(std::span(words).subspan(1));
    } else if (command == "dump" && argc == 0) {
        dump();
        return Outcome::done;
    } else if (command == "screenshot" && argc >= 1) {
        const std::string path(rest_of_line(line));
        // The path is the rest of the line, so it may hold spaces. With screenshots turned off the
        // line still succeeds but writes nothing. A failed write stops the script.
        if (!options_.screenshots) return Outcome::done;
        return platform::write_png(path, window_.framebuffer()) ? Outcome::done : Outcome::failed;
    }
    return Outcome::not_understood;
}

// A line is skipped when it is empty, holds only spaces and tabs, or has '#' as its first other
// character.
bool skipped(std::string_view line) {
    const std::size_t start = line.find_first_not_of(" \t");
    return start == std::string_view::npos || line[start] == '#';
}

}  // namespace

// --headless is passed over wherever it appears, and --no-screenshots stands alone. Every other
// option takes the next argument as its value, even one starting with "--". A repeated option
// keeps its last value.
std::optional<HeadlessOptions> parse_headless_options(std::span<const std::string_view> args,
                                                      std::string& error) {
    HeadlessOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view name = args[i];
        if (name == "--headless") continue;
        if (name == "--no-screenshots") {
            options.screenshots = false;
            continue;
        }
        // This is checked before the name is known, so an unknown option given last gets this
        // combined message.
        if (i + 1 >= args.size()) {
            error = "option " + std::string(name) + " is unknown or lacks its value";
            return std::nullopt;
        }
        const std::string_view value = args[++i];
        if (name == "--seed") {
            const auto seed = parse_number(value, 0, 0xFFFFFFFF);
            if (!seed) {
                error = "--seed takes a number 0..4294967295";
                return std::nullopt;
            }
            options.seed = static_cast<std::uint32_t>(*seed);
        } else if (name == "--language") {
            options.language = platform::language_named(value);
            if (!options.language) {
                error = "--language takes ru or en";
                return std::nullopt;
            }
        } else if (name == "--screen-height") {
            const auto height = parse_number(value, 1, 1'000'000);
            if (!height) {
                error = "--screen-height takes a number of pixels";
                return std::nullopt;
            }
            options.screen_height = static_cast<int>(*height);
        } else if (name == "--date") {
            options.date = parse_date(value);
            if (!options.date) {
                error = "--date takes a date YYYY-MM-DD";
                return std::nullopt;
            }
        } else if (name == "--max-frames") {
            // Zero is accepted: the first frame any command asks for then stops the script with
            // frame_limit.
            const auto frames = parse_number(value, 0, std::numeric_limits<std::int64_t>::max());
            if (!frames) {
                error = "--max-frames takes a number of frames";
                return std::nullopt;
            }
            options.max_frames = *frames;
        } else if (name == "--pace") {
            if (value != "every-ms" && value != "due") {
                error = "--pace takes every-ms or due";
                return std::nullopt;
            }
            options.pace =
                value == "due" ? HeadlessOptions::Pace::due : HeadlessOptions::Pace::every_ms;
        } else if (name == "--script") {
            options.script_path = value;
        } else {
            error = "option " + std::string(name) + " is unknown";
            return std::nullopt;
        }
    }
    return options;
}

// The clock is installed before open_game so the game starts on virtual time. The screen height
// goes onto the recording desktop before the game reads it. The clock is a local, so it is unset
// before returning and no pointer to it is left behind.
int run_headless(const HeadlessOptions& options, std::istream& script, std::ostream& out,
                 std::ostream& err) {
    platform::reset_termination();
    if (options.language) platform::set_language(*options.language);
    platform::VirtualClock clock;
    if (options.date) clock.set_date(*options.date);
    platform::set_clock(&clock);
    platform::set_desktop(nullptr);
    if (options.screen_height) platform::recording_desktop().screen_h = *options.screen_height;
    platform::set_audio(nullptr);
    platform::recording_audio();  // made before the music players, so it outlives them

    platform::Window window;
    open_game(window, options.seed);
    // A newly shown window is asked to paint itself.
    platform::post_message({platform::MessageType::paint});

    Session session(options, window, clock, out);
    int exit_code = 0;
    std::string line;
    // The count includes skipped lines, so the number in an error is the line's place in the
    // script.
    for (int number = 1; std::getline(script, line); ++number) {
        // The script is read in binary mode, so CRLF endings are stripped by hand here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (skipped(line)) continue;
        const Outcome outcome = session.run(line);
        // after_line is called only for lines carried out; skipped lines and the line that stops
        // the script never reach it.
        if (outcome == Outcome::done) {
            if (options.after_line) options.after_line(line);
            continue;
        }
        if (outcome == Outcome::loop_ended) {
            session.dump();
            // The exit code is the one the game left in its app state when the loop ended.
            exit_code = app_state().exit_code;
            out << "{\"exit\":" << exit_code << "}\n" << std::flush;
        } else {
            const char* what = outcome == Outcome::failed        ? " failed: "
                               : outcome == Outcome::frame_limit ? " reached the frame limit: "
                                                                 : " not understood: ";
            err << "vorpy: script line " << number << what << line << '\n';
            exit_code = 2;
        }
        // Any outcome but done stops reading. When the script just runs out, the loop ends here
        // with exit code 0 and nothing more is printed.
        break;
    }
    close_game();
    platform::set_clock(nullptr);
    return exit_code;
}

// Bad options print the reason and the usage and give exit code 2 without starting the game. An
// empty script path reads standard input.
int headless_main(std::span<const std::string_view> args) {
    std::string error;
    const std::optional<HeadlessOptions> options = parse_headless_options(args, error);
    if (!options) {
        std::cerr << "vorpy: " << error << '\n' << usage << '\n';
        return 2;
    }
    if (options->script_path.empty()) return run_headless(*options, std::cin, std::cout, std::cerr);
    std::ifstream script(options->script_path, std::ios::binary);
    if (!script) {
        std::cerr << "vorpy: cannot read the script " << options->script_path << '\n';
        return 2;
    }
    return run_headless(*options, script, std::cout, std::cerr);
}

}  // namespace app
