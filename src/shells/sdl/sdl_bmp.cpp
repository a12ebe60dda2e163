// SPDX-FileCopyrightText: 2026 The Vorpy developers
// SPDX-License-Identifier: GPL-3.0-or-later
// SDL2's BMP reader behind the platform's checks: palettes, 16-bit and bit-field
// pixels, run lengths and OS/2 headers come out as the game's 0x00RRGGBB pixels.
#include "shells/sdl/sdl_bmp.h"

#include <SDL.h>

#include <climits>
#include <memory>

#include "platform/image.h"

namespace platform {

namespace {
using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
}  // namespace

std::optional<Bitmap> read_bmp_through_sdl(std::span<const std::uint8_t> file) {
    if (file.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    SDL_RWops* stream = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    if (stream == nullptr) return std::nullopt;
    const SurfacePtr surface(SDL_LoadBMP_RW(stream, 1), SDL_FreeSurface);
    if (!surface || surface->w < 1 || surface->h < 1 || surface->w > max_picture_side ||
        surface->h > max_picture_side) {
        return std::nullopt;
    }
    const SurfacePtr argb(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0),
                          SDL_FreeSurface);
    if (!argb) return std::nullopt;

    Bitmap bitmap(argb->w, argb->h);
    if (SDL_MUSTLOCK(argb.get()) && SDL_LockSurface(argb.get()) != 0) return std::nullopt;
    for (int y = 0; y < argb->h; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                   static_cast<std::size_t>(y) * argb->pitch);
        Pixel* out = &bitmap.pixels[static_cast<std::size_t>(y) * bitmap.width];
        for (int x = 0; x < argb->w; ++x)
            out[x] = row[x] & 0x00FFFFFFu;  // the alpha byte is not ours
    }
    if (SDL_MUSTLOCK(argb.get())) SDL_UnlockSurface(argb.get());
    return bitmap;
}

void use_sdl_bmp_reader() {
    set_other_bmp_reader(read_bmp_through_sdl);
}

}  // namespace platform
