// What the player hears: the window's mixer recorded through SDL's disk audio driver while the
// actions are played through the window's own input. Each action is heard with sound on, and
// the recording is exact silence with sound off.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/EngineLog.h"
#include "engine/SqliteSaveStore.h"
#include "foundation/Keys.h"
#include "frontend/WindowTestSupport.h"
#include "model/KeySlotData.h"
#include "support/TempDir.h"

namespace {

using Kestrune::SaveManager::Keys;

// The board of the actions (as in the headless sound test): two 2s and a 1 for a box asking
// [2, 1] that pays 50, three 0s to lift, refuse and move, an empty slot, and slot 5 for sale at
// 120 with 80 Dollars until the box has paid. No music, so silence is silence.
void prepareActionSave(const std::filesystem::path& dir, bool soundOn) {
    engine::EngineLog log(false);
    engine::SqliteSaveStore store(dir, log);
    const std::vector<KeySlotData> slots = {
        {true, {2, 2}}, {true, {1}}, {true, {0, 0, 0}}, {true, {3}}, {true, {}},
        {false, {}},    {false, {}}, {false, {}},       {false, {}}, {false, {}}};
    for (size_t i = 0; i < slots.size(); ++i)
        store.saveRecord(Keys::KEY_SLOT_DATA + std::to_string(i), nlohmann::json(slots[i]));
    store.saveFloat("dollarCurrencyAmount", 80.0f);
    store.saveInt(Keys::PRE_DEFINED_BOX_INDEX, 7);
    store.saveInt(Keys::GENERATED_BOX_COUNT_BY_ALGORITHM, 3);
    store.saveRecord(Keys::GENERATED_BOX_DATA, nlohmann::json{{"boxLockDataIndexList", {2, 1}},
                                                              {"boxRewardDataIndexList", {0}},
                                                              {"boxTypeIndex", 0},
                                                              {"earnedMoneyAmount", 50}});
    store.saveBool(Keys::SOUNDS_ENABLED, soundOn);
    store.saveBool(Keys::MUSIC_ENABLED, false);
}

// The disk driver's output file, read as the mixer's 16-bit samples.
class DiskRecording {
  public:
    explicit DiskRecording(std::filesystem::path file) : file_(std::move(file)) {}
    std::uintmax_t size() const {
        std::error_code ec;
        const std::uintmax_t n = std::filesystem::file_size(file_, ec);
        return ec ? 0 : n;
    }
    // The loudest sample between two byte offsets.
    int peak(std::uintmax_t from, std::uintmax_t to) const {
        std::ifstream in(file_, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(from & ~std::uintmax_t{1}));
        std::vector<std::int16_t> s((to - from) / 2);
        in.read(reinterpret_cast<char*>(s.data()), static_cast<std::streamsize>(s.size() * 2));
        int most = 0;
        for (std::int16_t v : s) most = std::max(most, std::abs(static_cast<int>(v)));
        return most;
    }

  private:
    std::filesystem::path file_;
};

// Hears each write of the disk driver to the recording. The driver writes one buffer at a time
// at the pace of real sound, so a write is the audio's own tick: the test waits on it, never on
// a count of frames (which a slow build runs for minutes when the recording stalls).
class RecordingWrites {
  public:
    explicit RecordingWrites(const std::filesystem::path& file)
        : fd_(inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
        if (fd_ >= 0) watch_ = inotify_add_watch(fd_, file.c_str(), IN_MODIFY);
    }
    ~RecordingWrites() {
        if (fd_ >= 0) ::close(fd_);
    }
    RecordingWrites(const RecordingWrites&) = delete;
    RecordingWrites& operator=(const RecordingWrites&) = delete;
    bool watching() const { return fd_ >= 0 && watch_ >= 0; }
    // True at the driver's next write (or one since the last call); false when none came
    // within `patience`: the recording stalled.
    bool next(std::chrono::milliseconds patience) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(patience.count())) <= 0) return false;
        char events[4096];
        while (::read(fd_, events, sizeof events) > 0) {
        }
        return true;
    }

  private:
    int fd_ = -1;
    int watch_ = -1;
};

// Environment variables for this test's process, set before the game starts any thread and put
// back once the game and its threads are gone: the environment must not change while another
// thread may read it.
class ProcessEnvironment {
  public:
    void set(const char* name, const std::string& value) {
        const char* before = std::getenv(name);
        saved_.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
        setenv(name, value.c_str(), 1);
    }
    ~ProcessEnvironment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

struct Action {
    const char* what;
    std::vector<const char*> taps;
};

class WindowSound : public ::testing::TestWithParam<bool> {};

TEST_P(WindowSound, EveryActionIsHeardWithSoundOnAndTheRecordingIsSilentWithSoundOff) {
    KK_REQUIRE_DISPLAY();
    const bool soundOn = GetParam();
    kktest::TempDir out;
    const std::filesystem::path raw = out.path() / "heard.raw";
    ProcessEnvironment environment;  // outlives the game, so it is put back after its threads
    environment.set("SDL_AUDIODRIVER", "disk");
    environment.set("SDL_DISKAUDIOFILE", raw.string());
    kktest::WindowedGame game(
        7, registerGameScenes, true,
        [soundOn](const std::filesystem::path& dir) { prepareActionSave(dir, soundOn); });
    ASSERT_TRUE(game.booted());
    ASSERT_TRUE(game.reachGame());
    game.frames(30);
    MixerAudio* audio = game.window().audio();
    ASSERT_NE(audio, nullptr);
    if (!audio->waitUntilReady()) GTEST_SKIP() << "no disk audio driver: " << audio->problem();
    DiskRecording heard(raw);
    RecordingWrites writes(raw);
    ASSERT_TRUE(writes.watching()) << "cannot watch " << raw << ": " << std::strerror(errno);

    // The recording has passed every sound started so far: nothing sounds, and the driver has
    // written a few more buffers (1024 frames of 16-bit stereo each) since. The game plays on
    // a frame per written buffer meanwhile. A recording that stops growing for half a minute
    // (the driver stalled) or a sound still playing after more buffers than any clip lasts
    // fails here, at once.
    const std::uintmax_t buffer = 1024 * 2 * 2;
    constexpr auto kStall = std::chrono::seconds(30);
    constexpr int kLongestSoundBuffers = 2000;  // 46 s of sound at 44.1 kHz
    auto settle = [&]() -> std::optional<std::uintmax_t> {
        auto playOn = [&]() {
            game.frame();
            if (writes.next(kStall)) return true;
            ADD_FAILURE() << "the recording stopped growing at " << heard.size() << " bytes";
            return false;
        };
        for (int buffers = 0; audio->effectsPlaying() > 0; ++buffers) {
            if (buffers == kLongestSoundBuffers) {
                ADD_FAILURE() << "a sound never ended (" << audio->effectsPlaying()
                              << " still playing)";
                return std::nullopt;
            }
            if (!playOn()) return std::nullopt;
        }
        const std::uintmax_t quiet = heard.size();
        while (heard.size() < quiet + 4 * buffer)
            if (!playOn()) return std::nullopt;
        return heard.size();
    };

    const Action actions[] = {
        {"lift", {"KeySlot_2"}},
        {"refused move", {"KeySlot_3"}},  // the lifted 0s onto a 3
        {"move", {"KeySlot_2", "KeySlot_4"}},
        {"refused purchase", {"KeySlotLock_5"}},
        {"feed", {"KeySlot_0", "Box"}},
        {"box opening", {"KeySlot_1", "Box"}},
        {"slot purchase", {"KeySlotLock_5"}},
    };
    for (const Action& action : actions) {
        SCOPED_TRACE(action.what);
        const std::optional<std::uintmax_t> from = settle();
        ASSERT_TRUE(from);
        for (const char* name : action.taps) {
            const std::optional<glm::vec2> at = kktest::WindowedGame::pointOf(name);
            ASSERT_TRUE(at) << name;
            game.tapWithMouse(*at);
            game.frames(2);
        }
        game.frames(150);  // every flight, lid and payout of the action has played
        const std::optional<std::uintmax_t> to = settle();
        ASSERT_TRUE(to);
        ASSERT_GT(*to, *from);
        const int peak = heard.peak(*from, *to);
        if (soundOn)
            EXPECT_GT(peak, 300) << "not heard";
        else
            EXPECT_EQ(peak, 0) << "heard with sound off";
    }
    const nlohmann::json game_ = kktest::gameSection();
    EXPECT_TRUE(game_["slots"][5]["unlocked"].get<bool>()) << "the actions did what they say";
}

INSTANTIATE_TEST_SUITE_P(SoundSwitch, WindowSound, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& on) {
                             return on.param ? std::string("SoundOn") : std::string("SoundOff");
                         });

}  // namespace
