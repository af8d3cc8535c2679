#pragma once

#include <atomic>
#include <filesystem>
#include <glm/glm.hpp>
#include <map>
#include <set>
#include <string>
#include <thread>

#include "platform/Audio.h"

struct Mix_Chunk;
class MixerLibrary;

// Sound through SDL2_mixer: the clips the game names, each loaded from content/sounds/<name>.wav
// when a designer put one there, otherwise synthesised (SoundSynth). A clip plays once, at its
// volume, panned a little by its position across the camera.
// The device opens and the clips are made on a thread of their own, so the window shows its
// first frame without waiting for sound; a clip asked for before that is skipped. Without an
// audio device the sound stays off (problem() says why).
class MixerAudio final : public platform::Audio {
  public:
    explicit MixerAudio(const std::filesystem::path& contentDir);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // Waits for the opening to finish; true when sound plays.
    bool waitUntilReady();
    bool ready() const { return state_.load(std::memory_order_acquire) == kReady; }
    bool failed() const { return state_.load(std::memory_order_acquire) == kFailed; }
    // Why there is no sound; meaningful once failed().
    const std::string& problem() const { return problem_; }
    // Warnings of the opening (unreadable designer files), for the log on the game's thread;
    // empty until the opening finished, and handed out once.
    std::string takeWarnings();
    bool hasClip(const std::string& name) const { return ready() && chunks_.count(name) > 0; }
    int playedCount() const { return played_; }

    void playClipAtPoint(std::string clipName, glm::vec3 position, float volume) override;
    void setMuted(bool muted) override;
    bool isMuted() const override { return muted_; }

  private:
    static constexpr int kOpening = 0, kReady = 1, kFailed = 2;
    void open(std::filesystem::path contentDir);

    std::atomic<int> state_{kOpening};
    const MixerLibrary* mixer_ = nullptr;  // set by the opener before the state leaves kOpening
    std::map<std::string, Mix_Chunk*> chunks_;  // written by the opener before kReady
    std::string problem_;
    std::string warnings_;
    bool warningsTaken_ = false;
    std::set<std::string> warned_;
    bool muted_ = false;
    int played_ = 0;
    std::thread opener_;  // last: it starts at construction and uses everything above
};
