// SPDX-FileCopyrightText: 2026 The Vorpy developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Picture decoding: BMP files (the plain 24-bit ones by our own reader, the rest
// through the front end's) with our own size checks first, and JPEG through TurboJPEG.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/raster.h"

namespace platform {

// No picture of the game is larger than this on a side; bigger headers are refused.
inline constexpr int max_picture_side = 8192;

// Decodes a BMP file held in memory. Nothing for a file that is not a BMP,
// is truncated or corrupt, is larger than max_picture_side, or has 0 x 0 pixels.
// Layouts other than plain 24-bit rows go to the reader set below.
std::optional<Bitmap> decode_bmp(std::span<const std::uint8_t> file);

// Reads a BMP file whose header has passed decode_bmp's checks but whose layout our
// own reader leaves (palettes, 16 bits, bit fields, run lengths, OS/2 headers); nothing
// when it cannot. The desktop gives SDL2's reader; without one (nullptr, the start-up
// value) such files are refused. The game's own pictures never need it.
using OtherBmpReader = std::optional<Bitmap> (*)(std::span<const std::uint8_t> file);
void set_other_bmp_reader(OtherBmpReader reader);

// Reads the size of a JPEG image; false when the bytes are not a readable JPEG.
bool jpeg_size(std::span<const std::uint8_t> file, int& width, int& height);

// Decodes a JPEG image whole, with the same pixels as the BMP file of its
// blue-green-red rows would give. Nothing when the bytes are no readable JPEG
// (warnings count) or the image is larger than max_picture_side.
std::optional<Bitmap> decode_jpeg(std::span<const std::uint8_t> file);

// Decodes a JPEG image as blue-green-red rows, bottom row first, pitch bytes
// apart, into rows (pitch * height bytes). False when decoding failed.
bool jpeg_decode_bgr_bottom_up(std::span<const std::uint8_t> file, std::uint8_t* rows, int width,
                               int pitch, int height);

}  // namespace platform
