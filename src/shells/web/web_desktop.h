// SPDX-FileCopyrightText: 2026 The Vorpy developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The page as the game's desktop: message boxes as the browser's modal dialog, the page's
// title as the window title, the browser's full screen, the Escape key as the page saw it
// last and the screen's size.
#pragma once

#include "platform/desktop.h"

namespace platform {

class WebDesktop : public Desktop {
  public:
    void message_box(std::string_view text, std::string_view caption, unsigned flags) override;
    // No program of the desktop is reached from a page: nothing is opened.
    void open_file(std::string_view path) override;
    void set_window_title(std::string_view title) override;
    void toggle_full_screen() override;
    bool is_full_screen() override;
    bool escape_down() override;
    int screen_width() override;
    int screen_height() override;
};

}  // namespace platform
