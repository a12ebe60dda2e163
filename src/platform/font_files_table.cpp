// SPDX-FileCopyrightText: 2026 The Vorpy developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's font files: a fixed table of the Liberation faces the page ships in its
// fonts folder, standing in for the names the game asks for as fontconfig's substitutions
// do on the desktop. A style the page does not ship takes the nearest one of its family.
#include <array>
#include <string_view>

#include "platform/font_files.h"

namespace platform {

namespace {

// Where the page's file system holds the shipped faces.
constexpr std::string_view font_folder = "/vorpy/fonts/";

// The names the game asks for and the Liberation family metric-compatible with each; any
// other name, like an empty one, gets fontconfig's default, the sans family.
struct FamilyName {
    std::string_view asked;
    std::string_view family;
};
constexpr std::array<FamilyName, 6> family_names{{
    {"Courier New", "Liberation Mono"},
    {"Liberation Mono", "Liberation Mono"},
    {"Times New Roman", "Liberation Serif"},
    {"Liberation Serif", "Liberation Serif"},
    {"Arial", "Liberation Sans"},
    {"Liberation Sans", "Liberation Sans"},
}};
constexpr std::string_view default_family = "Liberation Sans";

// The shipped faces: the bold mono of the game's texts, the bold italic serif of its
// menus and the regular sans every drawing context starts with.
struct ShippedFace {
    std::string_view family;
    bool bold;
    bool italic;
    std::string_view file;
};
constexpr std::array<ShippedFace, 3> shipped_faces{{
    {"Liberation Mono", true, false, "LiberationMono-Bold.ttf"},
    {"Liberation Serif", true, true, "LiberationSerif-BoldItalic.ttf"},
    {"Liberation Sans", false, false, "LiberationSans-Regular.ttf"},
}};

// Case-insensitive for ASCII letters, as fontconfig compares family names.
bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

std::optional<FontFile> find_font_file(const std::string& face_utf8, int weight, bool italic) {
    std::string_view family = default_family;
    for (const FamilyName& name : family_names)
        if (same_name(name.asked, face_utf8)) family = name.family;
    // fontconfig's boundary between regular and bold lies between medium and semibold.
    const bool bold = weight >= 600;
    const ShippedFace* best = nullptr;
    int best_distance = 0;
    for (const ShippedFace& face : shipped_faces) {
        if (face.family != family) continue;
        const int distance = (face.bold != bold ? 1 : 0) + (face.italic != italic ? 2 : 0);
        if (best == nullptr || distance < best_distance) {
            best = &face;
            best_distance = distance;
        }
    }
    if (best == nullptr) return std::nullopt;
    return FontFile{std::string(font_folder) + std::string(best->file), 0,
                    std::string(best->family)};
}

}  // namespace platform
