// SPDX-FileCopyrightText: 2026 The Vorpy developers
// SPDX-License-Identifier: GPL-3.0-or-later
// WebAudio: the model's changes, passed on to the page's sound (page/vorpy-page.js), which
// reads the music files from the page's file system itself.
#include "shells/web/web_audio.h"

#include <emscripten/emscripten.h>

#include <string>

#include "platform/files.h"

namespace {

EM_JS(void, page_play_effect, (const char* name, const std::uint8_t* wave, int size),
      { VorpyPage.sound.playEffect(UTF8ToString(name), HEAPU8.slice(wave, wave + size)); });
EM_JS(void, page_open_music, (int player, const char* path),
      { VorpyPage.sound.openMusic(player, UTF8ToString(path)); });
EM_JS(void, page_music, (int player, int action), { VorpyPage.sound.music(player, action); });
EM_JS(void, page_music_arrived, (), { VorpyPage.sound.musicArrived(); });

// How long a player of a file still on its way seems to play: far longer than the time
// the file takes to come.
constexpr std::int64_t waiting_length_us = std::int64_t{3600} * 1'000'000;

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
    int player = RecordingAudio::open_music(native_path);
    if (player < 0 && music_coming_) {
        player = open_player(native_path, waiting_length_us);
        waiting_.push_back(player);
    }
    if (player >= 0) page_open_music(player, native_path.c_str());
    return player;
}

void WebAudio::music_arrived() {
    music_coming_ = false;
    for (const int player : waiting_) {
        const auto bytes = read_file(music_path(player), max_music_file_bytes);
        set_length(player, bytes ? wave_length_us(*bytes) : 0);
    }
    waiting_.clear();
    page_music_arrived();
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
