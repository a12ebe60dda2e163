// SPDX-FileCopyrightText: 2026 The Vorpy developers
// SPDX-License-Identifier: GPL-3.0-or-later
// CanvasCopy: what the page's canvas shows, kept in the game's memory in the canvas's own
// RGBA order, so that the page puts rectangles of it with no copy or conversion of its own.
// An update converts only the tiles drawing touched and reports them as few rectangles as
// their shape allows.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/raster.h"

namespace platform {

class CanvasCopy {
  public:
    struct Rect {
        int left = 0;
        int top = 0;
        int right = 0;   // one past the last column
        int bottom = 0;  // one past the last row
        long long area() const { return static_cast<long long>(right - left) * (bottom - top); }
        bool operator==(const Rect&) const = default;
    };

    // Brings the copy up to the framebuffer's touched tiles (all of it when it keeps no
    // track; a new size starts a new copy) and returns the rectangles it brought up, top to
    // bottom.
    std::vector<Rect> update(const Bitmap& framebuffer);

    // The copy's pixels, width × height, red first in memory, alpha opaque.
    const std::uint32_t* pixels() const { return rgba_.data(); }
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> rgba_;
};

}  // namespace platform
