#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/Singleton.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "presentation/AudioClipList.h"

// Plays clips of the clip list at the listener's position. Scene controls call
// PlayClipAtPointWithIndex with a fixed index; the clips' keys play them while the debug
// overlay draws. Every player action has its sound (PlayAction), and the music loop plays
// under the game while its switch is on.
class SFXManager : public Kestrune::Core::Singleton<SFXManager> {
  public:
    static constexpr const char* kSoundsEnabledKey = "SoundsEnabled";

    void PlayClipAtPointWithIndex(int clipIndex);

    // The sound of a player action (SoundAction::kActions), with its haptic. `count` is how
    // many in a row (a combo of four: 4), which raises a rising sound's pitch; `at` is where
    // it happens (the listener's place when not given). Silent while sounds are off; an action
    // the content gives no sound stays silent.
    static void PlayAction(std::string_view action, int count = 1,
                           std::optional<glm::vec3> at = std::nullopt);
    // The music follows its switch ("MusicEnabled", on unless the save says otherwise).
    static bool MusicEnabled();
    void ApplyMusicSwitch();

    // Designer-set.
    void SetAudioClipList(AudioClipList list) { audioClipSO = std::move(list); }
    const AudioClipList& GetAudioClipList() const { return audioClipSO; }
    void SetAudioListenerTr(platform::Ref<platform::SceneObject> tr) {
        audioListenerTr = std::move(tr);
    }
    platform::Ref<platform::SceneObject> GetAudioListenerTr() const { return audioListenerTr; }

    void awake() override;
    void start() override;
    void onGUI() override;
    void onApplicationPause(bool paused) override;

  private:
    void SetAudioListenerTr();
    void PlayClipAtPointWithInfo(const AudioClipInfo& soundInfo);
    void Play(const SoundAction& sound, int count, std::optional<glm::vec3> at);
    float Jitter();  // -1 .. 1

    std::map<std::string, double, std::less<>> lastPlayed;  // unscaled seconds, per action
    std::uint32_t jitterState = 0x2545F491u;  // its own sequence: the game's random stays untouched

    platform::Ref<platform::SceneObject> audioListenerTr;
    AudioClipList audioClipSO;
};
