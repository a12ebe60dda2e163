// SPDX-FileCopyrightText: 2026 The Vorpy developers
// SPDX-License-Identifier: GPL-3.0-or-later
// SDL2's BMP reader for the layouts the platform's own reader leaves: the desktop
// program sets it as platform::set_other_bmp_reader at start.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/raster.h"

namespace platform {

// A BMP file decoded by SDL2 and converted to the game's pixels; nothing when SDL
// cannot read it.
std::optional<Bitmap> read_bmp_through_sdl(std::span<const std::uint8_t> file);

// Sets read_bmp_through_sdl as the platform's reader of other BMP layouts.
void use_sdl_bmp_reader();

}  // namespace platform
