#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/BoundedCapture.h"
#include "platform/Audio.h"

namespace engine {

struct AudioRequest {
    std::string clipName;
    glm::vec3 position{0.0f};
    float volume = 1.0f;
    bool muted = false;  // asked while muted, so nothing would have been heard
    float pitch = 1.0f;
    int maxVoices = 0;
};

// Headless sound: records every clip the game asks for, and the music loop it would play.
// The window front end installs a mixer-backed Audio in its place.
class RecordingAudio : public platform::Audio {
  public:
    void playClipAtPoint(std::string clipName, glm::vec3 position, float volume) override;
    void play(const platform::ClipPlay& clip) override;
    void setMuted(bool muted) override { muted_ = muted; }
    bool isMuted() const override { return muted_; }
    void playMusic(const std::string& clipName, float volume) override {
        music_ = clipName;
        musicVolume_ = volume;
    }
    void stopMusic() override { music_.clear(); }
    std::string music() const override { return music_; }
    float musicVolume() const override { return musicVolume_; }

    const std::vector<AudioRequest>& requests() const { return requests_.items(); }
    void clear() { requests_.clear(); }

  private:
    BoundedCapture<AudioRequest> requests_{2000};
    bool muted_ = false;
    std::string music_;
    float musicVolume_ = 0.0f;
};

}  // namespace engine
