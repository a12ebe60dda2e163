// SPDX-FileCopyrightText: 2026 The Vorpy developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's font files: fontconfig matches the face name, weight and slant among the
// installed fonts, with its substitutions (Courier New to Liberation Mono and the like).
#include <fontconfig/fontconfig.h>

#include <memory>

#include "platform/font_files.h"

namespace platform {

namespace {

// fontconfig, started on the first look-up; its configuration is only let go by FcFini,
// and without it leak checkers report it.
struct FontconfigState {
    bool ready = false;
    bool failed = false;
    FontconfigState() = default;
    FontconfigState(const FontconfigState&) = delete;
    FontconfigState& operator=(const FontconfigState&) = delete;
    ~FontconfigState() {
        if (ready) FcFini();
    }
};

FontconfigState& fontconfig_state() {
    static FontconfigState state;
    return state;
}

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

}  // namespace

std::optional<FontFile> find_font_file(const std::string& face_utf8, int weight, bool italic) {
    FontconfigState& state = fontconfig_state();
    if (!state.ready) {
        if (state.failed) return std::nullopt;
        if (FcInit() == FcFalse) {
            state.failed = true;
            return std::nullopt;
        }
        state.ready = true;
    }
    Pattern pattern(FcPatternCreate());
    if (!pattern) return std::nullopt;
    if (!face_utf8.empty()) {
        FcPatternAddString(pattern.get(), FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(face_utf8.c_str()));
    }
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(weight));
    if (italic) FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ITALIC);
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern matched(FcFontMatch(nullptr, pattern.get(), &result));
    if (!matched) return std::nullopt;

    FcChar8* file = nullptr;
    if (FcPatternGetString(matched.get(), FC_FILE, 0, &file) != FcResultMatch || file == nullptr) {
        return std::nullopt;
    }
    FontFile match;
    match.file = reinterpret_cast<const char*>(file);
    if (FcPatternGetInteger(matched.get(), FC_INDEX, 0, &match.index) != FcResultMatch) {
        match.index = 0;
    }
    // Without the Liberation fonts fontconfig quietly falls back to some other family; the
    // family is kept so callers can see what they got.
    FcChar8* family = nullptr;
    if (FcPatternGetString(matched.get(), FC_FAMILY, 0, &family) == FcResultMatch &&
        family != nullptr) {
        match.family = reinterpret_cast<const char*>(family);
    }
    return match;
}

}  // namespace platform
