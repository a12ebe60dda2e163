// SPDX-FileCopyrightText: 2026 The Vorpy developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The windowed game's sound through a real sound server of the test's own (PulseAudio, or
// PipeWire with pipewire-pulse), recorded from the null sink's monitor while the game runs
// under Xvfb: the intro, then the menu music; M and back; a refused pair's effect soon
// after the click though the device rested; the game ending promptly while it rests; and
// nothing on standard error.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/headless_game.h"

namespace {

using Clock = std::chrono::steady_clock;
using scenario::GameRun;
using scenario::HeadlessGame;

constexpr int rate = 44100;        // the recording's samples a second, one channel
constexpr double window_s = 0.05;  // the loudness curves' step
// Below this a stretch is silent (full scale 32767): 8 at the sounds' former level, made
// half of it for the mix's headroom.
constexpr double silence_rms = 4;

double seconds_since(Clock::time_point origin, Clock::time_point t) {
    return std::chrono::duration<double>(t - origin).count();
}

// What the recorder had at one moment: the samples, and for each read the time it ended
// (seconds since the origin) and the samples received by then.
struct Take {
    std::vector<std::int16_t> samples;
    std::vector<std::pair<double, std::size_t>> reads;

    // When sample i was taken, on the sink's clock: a read that ends at t with n samples
    // says that sample n - 1 was taken by t, and those before it one sample's time apart
    // before that; the earliest such time counts. It holds across a sink that stopped
    // delivering for a while (a suspended sink delivers nothing, not zeros). A sink that
    // mixes a block ahead of the wall clock makes it early by up to that block.
    double time_of(std::size_t i) const {
        auto k = std::upper_bound(reads.begin(), reads.end(), i,
                                  [](std::size_t n, const auto& read) { return n < read.second; });
        double latest = 1e9;
        for (int tried = 0; k != reads.end() && tried < 100; ++k, ++tried)
            latest = std::min(latest, k->first - static_cast<double>(k->second - 1 - i) / rate);
        return latest;
    }
    // The first sample taken at or after the time t, as far as time_of tells.
    std::size_t index_at(double t) const {
        std::size_t low = 0, high = samples.size();
        while (low < high) {
            const std::size_t mid = (low + high) / 2;
            if (time_of(mid) < t)
                low = mid + 1;
            else
                high = mid;
        }
        return low;
    }
};

constexpr std::size_t samples_per_step = 2205;  // rate x window_s

// Records the sink's monitor through parec on a thread of its own, noting when each read
// ended.
class Recorder {
  public:
    explicit Recorder(Clock::time_point origin) : origin_(origin) {
        int ends[2];
        if (pipe(ends) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, ends[0]);
        posix_spawn_file_actions_addclose(&actions, ends[1]);
        char* argv[] = {const_cast<char*>("parec"),
                        const_cast<char*>("-d"),
                        const_cast<char*>("test.monitor"),
                        const_cast<char*>("--raw"),
                        const_cast<char*>("--format=s16le"),
                        const_cast<char*>("--rate=44100"),
                        const_cast<char*>("--channels=1"),
                        const_cast<char*>("--latency-msec=10"),
                        nullptr};
        if (posix_spawnp(&pid_, "parec", &actions, nullptr, argv, environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(ends[1]);
        fd_ = ends[0];
        if (pid_ > 0) reader_ = std::thread([this] { read_all(); });
    }
    ~Recorder() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            reader_.join();
            waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) close(fd_);
    }
    bool running() const { return pid_ > 0; }
    Take take() {
        std::lock_guard lock(mutex_);
        return take_;
    }

  private:
    void read_all() {
        std::vector<std::int16_t> block(441);
        std::size_t pending = 0;  // bytes of a sample split between two reads
        unsigned char split = 0;
        for (;;) {
            auto* bytes = reinterpret_cast<unsigned char*>(block.data());
            std::size_t have = 0;
            if (pending != 0) bytes[have++] = split;
            const ssize_t got = read(fd_, bytes + have, block.size() * 2 - have);
            if (got <= 0) break;
            have += static_cast<std::size_t>(got);
            const double now = seconds_since(origin_, Clock::now());
            std::lock_guard lock(mutex_);
            take_.samples.insert(take_.samples.end(), block.begin(),
                                 block.begin() + static_cast<std::ptrdiff_t>(have / 2));
            pending = have % 2;
            split = bytes[have - 1];
            take_.reads.emplace_back(now, take_.samples.size());
        }
    }
    Clock::time_point origin_;
    pid_t pid_ = -1;
    int fd_ = -1;
    std::thread reader_;
    std::mutex mutex_;
    Take take_;
};

// Root mean square loudness of each step of a sound, all channels mixed.
std::vector<double> loudness(const std::int16_t* samples, std::size_t frames, int channels,
                             int frames_per_second) {
    std::vector<double> curve;
    const double per_window = window_s * frames_per_second;
    for (std::size_t w = 0;; ++w) {
        const auto first =
            static_cast<std::size_t>(std::llround(static_cast<double>(w) * per_window));
        const auto end =
            static_cast<std::size_t>(std::llround(static_cast<double>(w + 1) * per_window));
        if (end > frames) break;
        double sum = 0;
        for (std::size_t f = first; f < end; ++f) {
            double mixed = 0;
            for (int c = 0; c < channels; ++c)
                mixed +=
                    samples[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
            mixed /= channels;
            sum += mixed * mixed;
        }
        curve.push_back(std::sqrt(sum / static_cast<double>(end - first)));
    }
    return curve;
}

// The loudness curve of a 16-bit PCM wave file of the game folder; empty when unreadable.
std::vector<double> wave_loudness(const std::string& path) {
    const std::string data = scenario::read_text(path);
    auto u32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = v << 8 | static_cast<unsigned char>(data[at + static_cast<std::size_t>(i)]);
        return v;
    };
    int channels = 0, frames_per_second = 0;
    for (std::size_t at = 12; at + 8 <= data.size();) {
        const std::string id = data.substr(at, 4);
        const std::uint32_t size = u32(at + 4);
        if (id == "fmt " && size >= 16 && at + 24 <= data.size()) {
            channels = static_cast<unsigned char>(data[at + 10]);
            frames_per_second = static_cast<int>(u32(at + 12));
        }
        if (id == "data" && channels > 0 && at + 8 + size <= data.size()) {
            std::vector<std::int16_t> samples(size / 2);
            std::memcpy(samples.data(), data.data() + at + 8, samples.size() * 2);
            return loudness(samples.data(), samples.size() / static_cast<std::size_t>(channels),
                            channels, frames_per_second);
        }
        at += 8 + size + (size & 1);
    }
    return {};
}

// How alike two stretches of loudness curves are: their correlation coefficient.
double likeness(const std::vector<double>& a, std::size_t a_from, const std::vector<double>& b,
                std::size_t b_from, std::size_t n) {
    if (a_from + n > a.size() || b_from + n > b.size() || n < 2) return -1;
    double ma = 0, mb = 0;
    for (std::size_t i = 0; i < n; ++i) {
        ma += a[a_from + i];
        mb += b[b_from + i];
    }
    ma /= static_cast<double>(n);
    mb /= static_cast<double>(n);
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double da = a[a_from + i] - ma, db = b[b_from + i] - mb;
        ab += da * db;
        aa += da * da;
        bb += db * db;
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : -1;
}

// Where in b the stretch of a starting at a_from fits best, searched from b_first to
// b_last; the fit's likeness in best.
std::size_t best_fit(const std::vector<double>& a, std::size_t a_from, const std::vector<double>& b,
                     std::size_t b_first, std::size_t b_last, std::size_t n, double& best) {
    std::size_t at = b_first;
    best = -2;
    for (std::size_t i = b_first; i <= b_last; ++i)
        if (const double l = likeness(a, a_from, b, i, n); l > best) {
            best = l;
            at = i;
        }
    return at;
}

// Some steps of a loudness curve, for a failure's message.
std::string steps_of(const std::vector<double>& curve, std::size_t from, std::size_t count) {
    std::string text = "[" + std::to_string(from) + "]";
    for (std::size_t i = from; i < std::min(curve.size(), from + count); ++i)
        text += " " + std::to_string(static_cast<int>(std::lround(curve[i])));
    return text;
}

// The first step at or after from that is louder than silence; the curve's size if none.
std::size_t first_sound(const std::vector<double>& curve, std::size_t from) {
    while (from < curve.size() && curve[from] < silence_rms)
        ++from;
    return from;
}

// The windowed game as a child process of the test, in the test's folder.
class Game {
  public:
    Game(const std::string& folder, const std::string& errors) {
        // The tests run with the dummy drivers: the game gets the X server and PulseAudio.
        std::vector<std::string> variables;
        for (char** v = environ; *v != nullptr; ++v)
            if (std::strncmp(*v, "SDL_VIDEODRIVER=", 16) != 0 &&
                std::strncmp(*v, "SDL_AUDIODRIVER=", 16) != 0)
                variables.emplace_back(*v);
        variables.emplace_back("SDL_AUDIODRIVER=pulseaudio");
        std::vector<char*> env;
        for (std::string& v : variables)
            env.push_back(v.data());
        env.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        char* argv[] = {const_cast<char*>(VORPY_BINARY), const_cast<char*>("--seed"),
                        const_cast<char*>("7"),          const_cast<char*>("--scale"),
                        const_cast<char*>("1"),          nullptr};
        if (posix_spawn(&pid_, VORPY_BINARY, &actions, nullptr, argv, env.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Game() {
        if (running()) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool running() {
        if (pid_ <= 0 || ended_) return false;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            ended_ = true;
            status_ = status;
        }
        return !ended_;
    }
    int pid() const { return pid_; }
    int status() const { return status_; }

  private:
    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = -1;
};

std::string run(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, p) != nullptr)
            out += buffer;
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

void sleep_s(double s) {
    std::this_thread::sleep_for(std::chrono::duration<double>(s));
}

class SoundServer : public HeadlessGame {
  protected:
    // Runs this test again under Xvfb beside a PulseAudio daemon of its own; true when
    // this is that run.
    bool inside_the_server(const char* server) {
        if (std::getenv("VORPY_TEST_IN_SOUND_SERVER") != nullptr) return true;
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        const std::string command = "VORPY_TEST_IN_SOUND_SERVER=1 '" +
                                    std::string(VORPY_SOURCE_DIR) + "/tests/app/sound_server.sh' " +
                                    server + " /proc/" + std::to_string(getpid()) +
                                    "/exe --gtest_filter=SoundServer." + name + " > '" +
                                    file("server.log").string() + "' 2>&1";
        // A server or X server that did not come up (the test inside never started) is
        // tried once more: that is the machine's hiccup, not the game's.
        int status = std::system(command.c_str());
        if (status != 0 &&
            scenario::read_text(file("server.log")).find("[ RUN") == std::string::npos) {
            std::printf("the sound server did not come up, once more:\n%s\n",
                        scenario::read_text(file("server.log")).c_str());
            status = std::system(command.c_str());
        }
        EXPECT_EQ(status, 0) << scenario::read_text(file("server.log"));
        std::printf("%s\n", scenario::read_text(file("server.log")).c_str());
        return false;
    }
    // Whether the recording was silent over the seconds before the instant given.
    bool silent_before(Recorder& recorder, Clock::time_point origin, Clock::time_point at,
                       double seconds) {
        const Take take = recorder.take();
        const std::vector<double> c = curve(take);
        const double until = seconds_since(origin, at);
        const std::size_t last = take.index_at(until) / samples_per_step;
        const std::size_t first = take.index_at(until - seconds) / samples_per_step;
        if (last > c.size()) return false;
        return std::all_of(c.begin() + static_cast<std::ptrdiff_t>(first),
                           c.begin() + static_cast<std::ptrdiff_t>(last),
                           [](double l) { return l < silence_rms; });
    }
    static std::vector<double> curve(const Take& take) {
        return loudness(take.samples.data(), take.samples.size(), 1, rate);
    }
    // Waits until the last second of the recording was silent; false after 20 seconds.
    bool wait_for_a_silent_second(Recorder& recorder) {
        const auto end = Clock::now() + std::chrono::seconds(20);
        while (Clock::now() < end) {
            const std::vector<double> c = curve(recorder.take());
            const std::size_t second = static_cast<std::size_t>(1 / window_s);
            if (c.size() > second && std::all_of(c.end() - static_cast<std::ptrdiff_t>(second),
                                                 c.end(), [](double l) { return l < silence_rms; }))
                return true;
            sleep_s(0.05);
        }
        return false;
    }
    std::string window_of(const Game& game) {
        return run("timeout 20 xdotool search --sync --pid " + std::to_string(game.pid()) +
                   " | head -n 1");
    }
    // Milliseconds from the instant given to the first broadband sound after it: the
    // effects' hiss, which neither music nor bells have; -1 when none came within a second.
    void plays_through(const char* server);
    double onset_ms(Recorder& recorder, Clock::time_point origin, Clock::time_point at) {
        const Take take = recorder.take();
        const std::vector<std::int16_t>& s = take.samples;
        const double since = seconds_since(origin, at);
        const std::size_t first = take.index_at(since);
        constexpr std::size_t step = 44;  // one millisecond
        for (std::size_t i = first + 2; i + step < s.size() && i < first + rate; i += step) {
            double high = 0;
            for (std::size_t j = i; j < i + step; ++j) {
                const double d = s[j] - 2.0 * s[j - 1] + s[j - 2];  // the hiss's part
                high += d * d;
            }
            // 200 found the hiss at the effects' former level; they are now made at half
            // of it, for the mix's headroom, so the bar is lowered with them.
            if (std::sqrt(high / step) > 100) return (take.time_of(i) - since) * 1000;
        }
        return -1;
    }
};

// The intro then the menu music in the main menu; M and back; a refused pair's effect
// soon after the click once the device rested; the game ending promptly while it rests.
void SoundServer::plays_through(const char* server) {
    if (!inside_the_server(server)) return;
    const GameRun probe = play("frames 2\ndump\n", "--seed 7");
    ASSERT_EQ(probe.dumps.size(), 1u) << probe.errors;
    const test_json::Value& centres = probe.last()["item_centres"]["main"];
    const auto centre = [&](int item) {
        const test_json::Value& p = centres.items[static_cast<std::size_t>(item - 1)];
        return std::to_string(p.items[0].num()) + " " + std::to_string(p.items[1].num());
    };
    const std::vector<double> intro = wave_loudness(VORPY_GAME_DIR "/sound/intro.wav");
    const std::vector<double> menu = wave_loudness(VORPY_GAME_DIR "/sound/menu.wav");
    ASSERT_GT(intro.size(), 100u);
    ASSERT_GT(menu.size(), 200u);

    const Clock::time_point origin = Clock::now();
    Recorder recorder(origin);
    ASSERT_TRUE(recorder.running());
    Game game(folder_.string(), file("errors.txt").string());
    const std::string wid = window_of(game);
    ASSERT_NE(wid, "") << "no window";
    run("xdotool windowfocus --sync " + wid + " mousemove --window " + wid + " 0 0");
    const double intro_s = static_cast<double>(intro.size()) * window_s;

    // The intro from the main menu's first frames, then the menu music.
    sleep_s(intro_s + 5);
    Take take = recorder.take();
    std::vector<double> heard = curve(take);
    const std::size_t sound = first_sound(heard, 0);
    ASSERT_LT(sound, heard.size()) << "nothing heard in the main menu";
    const std::size_t span = std::min<std::size_t>(intro.size(), 200);
    double fit = 0;
    const std::size_t intro_at =
        best_fit(intro, 0, heard, sound > 4 ? sound - 4 : 0, sound + 4, span, fit);
    EXPECT_GT(fit, 0.9) << "the intro is not what the main menu plays first"
                        << steps_of(heard, sound > 4 ? sound - 4 : 0, 40) << " against "
                        << steps_of(intro, 0, 40);
    const std::size_t menu_from = intro_at + intro.size();
    const std::size_t menu_at = best_fit(menu, 0, heard, menu_from - 4, menu_from + 10, 60, fit);
    EXPECT_GT(fit, 0.9) << "the menu music does not follow the intro";
    std::printf("intro heard %.0f ms after the start, the menu music %.0f ms after the intro\n",
                take.time_of(intro_at * samples_per_step) * 1000,
                static_cast<double>(menu_at - menu_from) * window_s * 1000);

    // M silences everything, and a second M brings the music back where it was.
    const Clock::time_point muted = Clock::now();
    run("xdotool key --window " + wid + " m");
    sleep_s(2.5);
    const Clock::time_point unmuted = Clock::now();
    run("xdotool key --window " + wid + " m");
    sleep_s(4);
    take = recorder.take();
    heard = curve(take);
    const auto step_at = [&](Clock::time_point t) {
        return take.index_at(seconds_since(origin, t)) / samples_per_step;
    };
    for (std::size_t i = step_at(muted) + 6; i < std::min(step_at(unmuted), heard.size()); ++i)
        ASSERT_LT(heard[i], silence_rms)
            << "sound while muted, " << i - step_at(muted) << " steps in";
    const std::size_t back = first_sound(heard, step_at(unmuted));
    const double back_after =
        take.time_of(back * samples_per_step + samples_per_step) - seconds_since(origin, unmuted);
    EXPECT_LT(back_after, 0.3) << "no sound within 300 ms of the second M";
    std::printf("the music came back %.0f ms after the second M\n", back_after * 1000);
    // The menu music's place when it paused, in steps.
    const auto paused_at = static_cast<std::size_t>(
        (seconds_since(origin, muted) - take.time_of(menu_at * samples_per_step)) / window_s);
    const std::size_t resumed_at = best_fit(heard, back + 1, menu, 0, menu.size() - 60, 50, fit);
    // Fitted over 50 steps only, the resumed music matches less closely than the whole intro
    // when frames come late (0.89 seen under the sanitizer build); the place it resumes at
    // is what the next check holds to within ten steps.
    EXPECT_GT(fit, 0.85) << "the music that comes back is not the menu music";
    EXPECT_LT(std::abs(static_cast<double>(resumed_at) - static_cast<double>(paused_at)), 10)
        << "the music came back at " << static_cast<double>(resumed_at) * window_s
        << " s, paused at " << static_cast<double>(paused_at) * window_s << " s";

    // In play, after the device rested in silence, a refused pair: the first tile is
    // selected silently, the second (of the far corner, which no path reaches on a full
    // board) refused with its effect.
    run("xdotool mousemove --window " + wid + " " + centre(3) + " click 1");
    std::vector<double> onsets;
    for (int attempt = 0; attempt < 20 && onsets.size() < 5; ++attempt) {
        ASSERT_TRUE(wait_for_a_silent_second(recorder)) << "play never fell silent";
        run("xdotool mousemove --window " + wid + " 54 72 click 1");
        sleep_s(0.3);
        const Clock::time_point click = Clock::now();
        run("xdotool mousemove --window " + wid + " 594 456 click 1");
        sleep_s(1.2);
        // A bell that rang meanwhile spoils the rest: the pair is tried again.
        if (!silent_before(recorder, origin, click, 1.2)) continue;
        const double ms = onset_ms(recorder, origin, click);
        EXPECT_GE(ms, 0) << "no effect after the refused pair";
        EXPECT_LT(ms, 150) << "the effect began late";
        onsets.push_back(ms);
    }
    EXPECT_EQ(onsets.size(), 5u) << "bells rang through every try";
    std::printf("refused pair's effect began after");
    for (const double ms : onsets)
        std::printf(" %.0f", ms);
    std::printf(" ms\n");

    // Effects over the bells (refused pairs, one every half second until bells have rung),
    // then Escape: the pause menu's effect over the menu music it starts. Nothing of all
    // that was played, the intro and the menu music among it, reached full scale.
    for (int i = 0; i < 12; ++i) {
        run("xdotool mousemove --window " + wid + " 54 72 click 1 mousemove --window " + wid +
            " 594 456 click 1");
        sleep_s(0.5);
    }
    run("xdotool key --window " + wid + " Escape");
    sleep_s(1.5);
    run("xdotool key --window " + wid + " Escape");
    sleep_s(0.5);
    take = recorder.take();
    std::size_t at_full_scale = 0;
    int loudest = 0;
    for (const std::int16_t sample : take.samples) {
        const int magnitude = std::abs(static_cast<int>(sample));
        loudest = std::max(loudest, magnitude);
        if (magnitude >= 32767) ++at_full_scale;
    }
    EXPECT_EQ(at_full_scale, 0u) << "samples at full scale in " << take.samples.size();
    EXPECT_GT(loudest, 3000) << "the recording is nearly silent";
    std::printf("the loudest sample of the whole recording: %d of 32767\n", loudest);
    EXPECT_TRUE(game.running());
    kill(game.pid(), SIGTERM);
    for (int i = 0; i < 100 && game.running(); ++i)
        sleep_s(0.05);
    EXPECT_FALSE(game.running());
    EXPECT_EQ(scenario::read_text(file("errors.txt")), "");
    // SIGTERM kept the game it ended; the main menu would then offer it.
    std::filesystem::remove(file("game.sav"));

    // Muted in the main menu, the device rests; "Выход" then ends the game promptly.
    Game second(folder_.string(), file("errors_second.txt").string());
    const std::string second_wid = window_of(second);
    ASSERT_NE(second_wid, "");
    run("xdotool windowfocus --sync " + second_wid + " mousemove --window " + second_wid +
        " 0 0 key m");
    ASSERT_TRUE(wait_for_a_silent_second(recorder));
    const Clock::time_point chosen = Clock::now();
    run("xdotool mousemove --window " + second_wid + " " + centre(6) + " click 1");
    while (second.running() && Clock::now() - chosen < std::chrono::seconds(5))
        sleep_s(0.01);
    const double took_ms = seconds_since(chosen, Clock::now()) * 1000;
    EXPECT_FALSE(second.running());
    EXPECT_LT(took_ms, 1000) << "closing while the device rested";
    std::printf("closed %.0f ms after the click on the exit item\n", took_ms);
    EXPECT_EQ(second.status(), 0);
    EXPECT_EQ(scenario::read_text(file("errors_second.txt")), "");
}

TEST_F(SoundServer, ThroughPulseAudio) {
    plays_through("pulseaudio");
}

// PipeWire with its PulseAudio server: SDL talks to it as to PulseAudio.
TEST_F(SoundServer, ThroughPipeWire) {
    plays_through("pipewire");
}

}  // namespace
