// SPDX-FileCopyrightText: 2026 The Vorpy developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The page as the game's desktop: message boxes as the page's own modal dialog, the page's
// title as the window title, the browser's full screen, the Escape key as the page saw it
// last and the screen's size.
#pragma once

#include "platform/desktop.h"

namespace platform {

class WebDesktop : public Desktop {
  public:
    // The page opens its dialog and the call returns at once: the game stands held from
    // then until the page reports the player's OK (dismissed), as a desktop box holds the
    // loop until its OK. The caller's code after the box runs before the OK, but nothing of
    // it reaches the canvas and no pass or input follows it while the game is held.
    void message_box(std::string_view text, std::string_view caption, unsigned flags) override;
    // No program of the desktop is reached from a page: nothing is opened.
    void open_file(std::string_view path) override;
    void set_window_title(std::string_view title) override;
    void toggle_full_screen() override;
    bool is_full_screen() override;
    bool escape_down() override;
    int screen_width() override;
    int screen_height() override;

    bool held() const { return held_; }
    void dismissed() { held_ = false; }

  private:
    bool held_ = false;
};

}  // namespace platform
