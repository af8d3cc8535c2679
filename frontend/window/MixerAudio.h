#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <future>
#include <glm/glm.hpp>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/Audio.h"

struct Mix_Chunk;
class MixerLibrary;

// Sound through SDL2_mixer: the clips the game names, each loaded from content/sounds/<name>.wav
// when a designer put one there, otherwise synthesised (SoundSynth). A clip plays once, at its
// volume and pitch, panned a little by its position across the camera; a clip already sounding
// its most voices is skipped. The music loop has a channel of its own.
// The device opens and the clips are made on a thread of their own (StartupWork), so the window
// shows its first frame without waiting for sound; a clip asked for before that is skipped, and
// music asked for before that starts once the sound is ready (startPendingMusic). Without an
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
    // Clips sounding now (the music not counted), and whether the music loop sounds.
    int effectsPlaying() const;
    bool musicPlaying() const;
    // Called every frame: starts music asked for while the sound was still opening.
    void startPendingMusic();

    void playClipAtPoint(std::string clipName, glm::vec3 position, float volume) override;
    void play(const platform::ClipPlay& clip) override;
    void setMuted(bool muted) override;
    bool isMuted() const override { return muted_; }
    void playMusic(const std::string& clipName, float volume) override;
    void stopMusic() override;
    std::string music() const override { return music_; }
    float musicVolume() const override { return musicVolume_; }

  private:
    static constexpr int kOpening = 0, kReady = 1, kFailed = 2;
    static constexpr int kChannels = 24;
    static constexpr int kMusicChannel = 0;  // reserved: clips never take it
    void open(std::filesystem::path contentDir);
    // The clip at a pitch, in half semitones from its own; made at its first use.
    Mix_Chunk* variant(const std::string& name, Mix_Chunk* base, int halfSemitones);

    struct Variant {
        std::vector<std::uint8_t> samples;  // owned here; the chunk only points at them
        Mix_Chunk* chunk = nullptr;
    };

    std::atomic<int> state_{kOpening};
    const MixerLibrary* mixer_ = nullptr;  // set by the opener before the state leaves kOpening
    std::map<std::string, Mix_Chunk*> chunks_;  // written by the opener before kReady
    int deviceChannels_ = 2;                    // written by the opener before kReady
    std::map<std::pair<std::string, int>, Variant> variants_;
    std::vector<std::string> channelClip_ = std::vector<std::string>(kChannels);
    std::string problem_;
    std::string warnings_;
    bool warningsTaken_ = false;
    std::set<std::string> warned_;
    bool muted_ = false;
    int played_ = 0;
    std::string music_;
    float musicVolume_ = 0.0f;
    bool musicStarted_ = false;
    std::future<void> opener_;  // last: it starts at construction and uses everything above
};
