// SPDX-FileCopyrightText: 2026 The Vorpy developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The page's copy of the canvas: which rectangles an update reports for the tiles drawing
// touched, and the copy's pixels in the canvas's byte order.
#include "shells/web/canvas_copy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <vector>

namespace platform {

void PrintTo(const CanvasCopy::Rect& r, std::ostream* out) {
    *out << "[" << r.left << ", " << r.top << ") to (" << r.right << ", " << r.bottom << "]";
}

namespace {

using Rect = CanvasCopy::Rect;

// A framebuffer that is not a whole number of tiles either way, shown once, so that the
// copy holds it and no tile is left touched.
struct Shown {
    Bitmap framebuffer{100, 70, 0x102030};
    CanvasCopy canvas;
    Shown() {
        track_touches(framebuffer);
        canvas.update(framebuffer);
        forget();
    }
    void forget() { std::fill(framebuffer.touched.begin(), framebuffer.touched.end(), 0); }
    // Draws a rectangle of one colour as the raster does: pixels, then touched tiles.
    void fill(const Rect& r, Pixel colour) {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                framebuffer.at(x, y) = colour;
        mark_touched(framebuffer, r.left, r.top, r.right, r.bottom);
    }
};

TEST(CanvasCopy, ReportsTheTouchedTilesAsFewRectangles) {
    const struct {
        const char* name;
        std::vector<Rect> drawn;
        std::vector<Rect> reported;
    } cases[] = {
        {"nothing drawn", {}, {}},
        {"one pixel: its tile", {{40, 33, 41, 34}}, {{32, 32, 64, 64}}},
        {"the bottom-right corner, past the last whole tile",
         {{99, 69, 100, 70}},
         {{96, 64, 100, 70}}},
        {"tiles next to each other in a row", {{10, 40, 70, 50}}, {{0, 32, 96, 64}}},
        // A column of cells drawn one by one, as the menus' border is: one rectangle.
        {"a column of cells across tile rows",
         {{36, 2, 60, 20}, {36, 20, 60, 40}, {36, 40, 60, 60}},
         {{32, 0, 64, 64}}},
        {"a tile row apart in one column", {{5, 0, 9, 4}, {5, 66, 9, 70}}, {{0, 0, 32, 70}}},
        {"two columns far apart",
         {{2, 2, 20, 60}, {80, 2, 98, 60}},
         {{0, 0, 32, 64}, {64, 0, 100, 64}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Shown shown;
        for (const Rect& r : c.drawn)
            shown.fill(r, 0xABCDEF);
        EXPECT_EQ(shown.canvas.update(shown.framebuffer), c.reported);
    }
}

TEST(CanvasCopy, LooksOnlyAtTouchedTiles) {
    Shown shown;
    shown.framebuffer.at(50, 50) = 0xFFFFFF;  // drawn past the raster: no tile marked
    EXPECT_TRUE(shown.canvas.update(shown.framebuffer).empty());
    shown.framebuffer.touched.clear();  // a framebuffer that keeps no track: all of it
    EXPECT_EQ(shown.canvas.update(shown.framebuffer), (std::vector<Rect>{{0, 0, 100, 70}}));
    EXPECT_EQ(shown.canvas.pixels()[50 * 100 + 50], 0xFFFFFFFFu);
}

TEST(CanvasCopy, TheFirstUpdateAndANewSizeReportTheWholeFrame) {
    Bitmap framebuffer(100, 70);
    track_touches(framebuffer);
    CanvasCopy canvas;
    EXPECT_EQ(canvas.update(framebuffer), (std::vector<Rect>{{0, 0, 100, 70}}));
    Bitmap larger(130, 90);
    track_touches(larger);
    EXPECT_EQ(canvas.update(larger), (std::vector<Rect>{{0, 0, 130, 90}}));
    EXPECT_EQ(canvas.width(), 130);
    EXPECT_EQ(canvas.height(), 90);
}

// Pixels at even and odd columns, and the last of a row of odd width, converted one way
// or another.
TEST(CanvasCopy, HoldsTheCanvasBytesRedGreenBlueOpaque) {
    Bitmap framebuffer(67, 3);
    track_touches(framebuffer);
    for (const int x : {2, 3, 66})
        framebuffer.at(x, 1) = 0x123456 + static_cast<Pixel>(x);
    CanvasCopy canvas;
    canvas.update(framebuffer);
    for (const int x : {2, 3, 66}) {
        SCOPED_TRACE(x);
        unsigned char bytes[4];
        std::memcpy(bytes, canvas.pixels() + 67 + x, sizeof bytes);
        EXPECT_EQ(bytes[0], 0x12);
        EXPECT_EQ(bytes[1], 0x34);
        EXPECT_EQ(bytes[2], 0x56 + x);
        EXPECT_EQ(bytes[3], 0xFF);
    }
}

TEST(CanvasCopy, AFramebufferWhosePixelsDoNotFitItsSizeIsNotRead) {
    Bitmap framebuffer(100, 70);
    framebuffer.pixels.resize(10);
    CanvasCopy canvas;
    EXPECT_TRUE(canvas.update(framebuffer).empty());
}

}  // namespace
}  // namespace platform
