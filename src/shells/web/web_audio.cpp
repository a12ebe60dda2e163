// SPDX-FileCopyrightText: 2026 The Vorpy developers
// SPDX-License-Identifier: GPL-3.0-or-later
// WebAudio: the model's changes, passed on to the page's sound (page/vorpy-page.js), which
// reads the music files from the page's file system itself.
#include "shells/web/web_audio.h"

#include <emscripten/emscripten.h>

#include <string>

namespace {

EM_JS(void, page_play_effect, (const char* name, const std::uint8_t* wave, int size),
      { VorpyPage.sound.playEffect(UTF8ToString(name), HEAPU8.slice(wave, wave + size)); });
EM_JS(void, page_open_music, (int player, const char* path),
      { VorpyPage.sound.openMusic(player, UTF8ToString(path)); });
EM_JS(void, page_music, (int player, int action), { VorpyPage.sound.music(player, action); });

// What page_music asks of a player.
enum MusicAction { close = 0, play_from_start = 1, stop = 2, pause = 3, resume = 4 };

}  // namespace

namespace platform {

void WebAudio::play_effect(std::string_view name, std::span<const std::uint8_t> wave) {
    RecordingAudio::play_effect(name, wave);
    // The list is for tests of the recording audio; here it would only grow.
    effects.clear();
    page_play_effect(std::string(name).c_str(), wave.data(), static_cast<int>(wave.size()));
}

int WebAudio::open_music(const std::string& native_path) {
    const int player = RecordingAudio::open_music(native_path);
    if (player >= 0) page_open_music(player, native_path.c_str());
    return player;
}

void WebAudio::close_music(int player) {
    RecordingAudio::close_music(player);
    page_music(player, close);
}

void WebAudio::play_music_from_start(int player) {
    RecordingAudio::play_music_from_start(player);
    page_music(player, play_from_start);
}

void WebAudio::stop_music(int player) {
    RecordingAudio::stop_music(player);
    page_music(player, stop);
}

void WebAudio::pause_music(int player) {
    const bool playing = RecordingAudio::music_mode(player) == PlayerMode::playing;
    RecordingAudio::pause_music(player);
    if (playing) page_music(player, pause);
}

void WebAudio::resume_music(int player) {
    const bool paused = RecordingAudio::music_mode(player) == PlayerMode::paused;
    RecordingAudio::resume_music(player);
    if (paused) page_music(player, resume);
}

}  // namespace platform
