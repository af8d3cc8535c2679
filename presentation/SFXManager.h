#pragma once

#include "foundation/Singleton.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "presentation/AudioClipList.h"

// Plays clips of the clip list at the listener's position. Scene controls call
// PlayClipAtPointWithIndex with a fixed index; the clips' keys play them while the debug
// overlay draws.
class SFXManager : public Kestrune::Core::Singleton<SFXManager> {
  public:
    static constexpr const char* kSoundsEnabledKey = "SoundsEnabled";

    void PlayClipAtPointWithIndex(int clipIndex);

    // Designer-set.
    void SetAudioClipList(AudioClipList list) { audioClipSO = std::move(list); }
    const AudioClipList& GetAudioClipList() const { return audioClipSO; }
    void SetAudioListenerTr(platform::Ref<platform::SceneObject> tr) {
        audioListenerTr = std::move(tr);
    }
    platform::Ref<platform::SceneObject> GetAudioListenerTr() const { return audioListenerTr; }

    void awake() override;
    void onGUI() override;

  private:
    void SetAudioListenerTr();
    void PlayClipAtPointWithInfo(const AudioClipInfo& soundInfo);

    platform::Ref<platform::SceneObject> audioListenerTr;
    AudioClipList audioClipSO;
};
