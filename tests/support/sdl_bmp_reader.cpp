// SPDX-FileCopyrightText: 2026 The Vorpy developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into the suites that decode BMP files of every layout: the desktop program's
// reader of the layouts the platform leaves (SDL2's) is set before any test runs.
#include <gtest/gtest.h>

#include "shells/sdl/sdl_bmp.h"

namespace {

class SdlBmpReader : public testing::Environment {
  public:
    void SetUp() override { platform::use_sdl_bmp_reader(); }
};

[[maybe_unused]] testing::Environment* const sdl_bmp_reader =
    testing::AddGlobalTestEnvironment(new SdlBmpReader);

}  // namespace
