#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include <glm/glm.hpp>

#include "platform/Audio.h"

struct Mix_Chunk;

// Sound through SDL2_mixer: the clips the game names, each loaded from content/sounds/<name>.wav
// when a designer put one there, otherwise synthesised (SoundSynth). A clip plays once, at its
// volume, panned a little by its position across the camera. Without an audio device
// `ready()` is false and the window keeps the silent stand-in.
class MixerAudio final : public platform::Audio {
public:
    explicit MixerAudio(const std::filesystem::path& contentDir);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    bool ready() const { return ready_; }
    const std::string& problem() const { return problem_; }
    bool hasClip(const std::string& name) const { return chunks_.count(name) > 0; }
    int playedCount() const { return played_; }

    void playClipAtPoint(std::string clipName, glm::vec3 position, float volume) override;
    void setMuted(bool muted) override;
    bool isMuted() const override { return muted_; }

private:
    std::map<std::string, Mix_Chunk*> chunks_;
    std::set<std::string> warned_;
    bool ready_ = false;
    bool muted_ = false;
    int played_ = 0;
    std::string problem_;
};
