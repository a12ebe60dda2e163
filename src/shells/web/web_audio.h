// SPDX-FileCopyrightText: 2026 The Vorpy developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Sound through the page's WebAudio: the players keep the recording audio's model on the
// game's clock, so the music schedule runs exactly as the headless game's, and every change
// of a player or a new effect is handed to the page, which plays the wave data once the
// browser lets it (after the player's first click, tap or key).
#pragma once

#include <vector>

#include "platform/audio.h"

namespace platform {

class WebAudio : public RecordingAudio {
  public:
    // The music files come after the game's first frame. Until they have, a player of a
    // file not there yet waits, as if playing a long file; once they are there, each such
    // player takes its file's length (none, for a file that is no wave).
    void music_arrived();

    void play_effect(std::string_view name, std::span<const std::uint8_t> wave) override;
    int open_music(const std::string& native_path) override;
    void close_music(int player) override;
    void play_music_from_start(int player) override;
    void stop_music(int player) override;
    void pause_music(int player) override;
    void resume_music(int player) override;

  private:
    bool music_coming_ = true;
    std::vector<int> waiting_;
};

}  // namespace platform
