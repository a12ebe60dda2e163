// SPDX-FileCopyrightText: 2026 The Vorpy developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Which font file stands in for a face name, weight and slant: on the desktop fontconfig
// chooses among the installed fonts (font_files_fontconfig.cpp); in the browser a fixed table
// names the Liberation faces the page ships (font_files_table.cpp). The build links one.
#pragma once

#include <optional>
#include <string>

namespace platform {

struct FontFile {
    std::string file;
    int index = 0;       // the face's index in the file
    std::string family;  // the family found, e.g. "Liberation Mono"
};

// The file for a face name (UTF-8; empty asks for the default face), a weight of 100..1000
// and a slant; nothing when none can be found.
std::optional<FontFile> find_font_file(const std::string& face_utf8, int weight, bool italic);

}  // namespace platform
