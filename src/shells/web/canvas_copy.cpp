// SPDX-FileCopyrightText: 2026 The Vorpy developers
// SPDX-License-Identifier: GPL-3.0-or-later
// CanvasCopy: the touched tiles converted in one sweep, and joined into few rectangles.
// Comparing each pixel with the copy to put only the ones that changed was tried: in the
// browser's WebAssembly the comparison cost more than the larger rectangles it saved.
#include "shells/web/canvas_copy.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace platform {

namespace {

using Rect = CanvasCopy::Rect;

// A framebuffer pixel (0x00RRGGBB) as the canvas's bytes R, G, B, A read as one
// little-endian word.
constexpr std::uint32_t canvas_word(Pixel p) {
    return 0xFF000000u | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
}

Rect joined(const Rect& a, const Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// A run of touched tiles goes into a rectangle found above it, in columns they share and at most a
// tile row higher, when the joined rectangle is not much more than the two: a column of changed
// cells goes as one rectangle, changes far apart go as their own.
void add_change(std::vector<Rect>& changes, const Rect& change) {
    for (Rect& found : changes) {
        const bool shares_columns = found.left < change.right && change.left < found.right;
        const bool close_above = found.bottom >= change.top - touch_tile;
        if (!shares_columns || !close_above) continue;
        const Rect both = joined(found, change);
        if (both.area() > 2 * (found.area() + change.area())) continue;
        found = both;
        return;
    }
    changes.push_back(change);
}

}  // namespace

std::vector<Rect> CanvasCopy::update(const Bitmap& framebuffer) {
    std::vector<Rect> changes;
    const std::size_t size = framebuffer.width > 0 && framebuffer.height > 0
                                 ? static_cast<std::size_t>(framebuffer.width) * framebuffer.height
                                 : 0;
    if (size == 0 || framebuffer.pixels.size() != size) return changes;
    if (framebuffer.width != width_ || framebuffer.height != height_) {
        width_ = framebuffer.width;
        height_ = framebuffer.height;
        rgba_.assign(size, 0);
    }
    const int columns = touch_columns(width_);
    const int tile_rows = (height_ + touch_tile - 1) / touch_tile;
    const bool every_tile = framebuffer.touched.size() !=
                            static_cast<std::size_t>(columns) * static_cast<std::size_t>(tile_rows);
    for (int top = 0, tile_row = 0; top < height_; top += touch_tile, ++tile_row) {
        const int bottom = std::min(top + touch_tile, height_);
        const auto touched = [&](int column) {
            return every_tile ||
                   framebuffer.touched[static_cast<std::size_t>(tile_row * columns + column)] != 0;
        };
        for (int column = 0; column < columns;) {
            if (!touched(column)) {
                ++column;
                continue;
            }
            int end = column;
            while (end < columns && touched(end))
                ++end;
            const int left = column * touch_tile;
            const int right = std::min(end * touch_tile, width_);
            column = end;
            for (int y = top; y < bottom; ++y) {
                const std::size_t row = static_cast<std::size_t>(y) * width_;
                const Pixel* source = framebuffer.pixels.data() + row;
                std::uint32_t* shown = rgba_.data() + row;
                // Two pixels in one 64-bit word: in chromium's WebAssembly this took the main
                // menu's conversions from about 2 to 1.4 ms a second.
                int x = left;
                for (; x + 1 < right; x += 2) {
                    std::uint64_t two;
                    std::memcpy(&two, source + x, sizeof two);
                    two = 0xFF000000FF000000u | ((two & 0x000000FF000000FFu) << 16) |
                          (two & 0x0000FF000000FF00u) | ((two >> 16) & 0x000000FF000000FFu);
                    std::memcpy(shown + x, &two, sizeof two);
                }
                if (x < right) shown[x] = canvas_word(source[x]);
            }
            add_change(changes, {left, top, right, bottom});
        }
    }
    return changes;
}

}  // namespace platform
