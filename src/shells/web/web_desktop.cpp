// SPDX-FileCopyrightText: 2026 The Vorpy developers
// SPDX-License-Identifier: GPL-3.0-or-later
// WebDesktop: each service is one call into the page's script (page/vorpy-page.js), with the
// game's Windows-1251 texts turned into UTF-8 first.
#include "shells/web/web_desktop.h"

#include <emscripten/emscripten.h>

#include <string>

#include "platform/cp1251.h"

namespace {

EM_JS(void, page_message_box, (const char* text, const char* caption),
      { VorpyPage.messageBox(UTF8ToString(text), UTF8ToString(caption)); });
EM_JS(void, page_set_title, (const char* title), { VorpyPage.setTitle(UTF8ToString(title)); });
EM_JS(void, page_toggle_full_screen, (), { VorpyPage.toggleFullScreen(); });
EM_JS(int, page_is_full_screen, (), { return VorpyPage.isFullScreen() ? 1 : 0; });
EM_JS(int, page_escape_down, (), { return VorpyPage.escapeDown() ? 1 : 0; });
// The JavaScript `| 0` turns the screen's size into a 32-bit integer, which is what the int return
// needs.
EM_JS(int, page_screen_width, (), { return screen.width | 0; });
EM_JS(int, page_screen_height, (), { return screen.height | 0; });

}  // namespace

namespace platform {

// The flags go unused, so every box becomes the same page dialog. held_ is set before the page is
// called and stays set until dismissed() clears it, however many boxes open meanwhile.
void WebDesktop::message_box(std::string_view text, std::string_view caption, unsigned) {
    held_ = true;
    // Both converted strings are temporaries that live until this call returns, so their pointers
    // stay valid while the page reads them with UTF8ToString.
    page_message_box(cp1251_to_utf8(text).c_str(), cp1251_to_utf8(caption).c_str());
}

void WebDesktop::open_file(std::string_view) {}

void WebDesktop::set_window_title(std::string_view title) {
    page_set_title(cp1251_to_utf8(title).c_str());
}

void WebDesktop::toggle_full_screen() {
    page_toggle_full_screen();
}

// The page gives 1 or 0, so any nonzero value reads as full screen.
bool WebDesktop::is_full_screen() {
    return page_is_full_screen() != 0;
}

bool WebDesktop::escape_down() {
    return page_escape_down() != 0;
}

int WebDesktop::screen_width() {
    return page_screen_width();
}

int WebDesktop::screen_height() {
    return page_screen_height();
}

}  // namespace platform
