/*
 * Plays clips from the list at the position of a listener object, by index for scene controls or
 * by key from onGUI. Both paths need the listener, which awake takes from the main camera unless
 * one is already set.
 */
#include "presentation/SFXManager.h"

#include <string>

#include "foundation/Keys.h"
#include "foundation/SaveManager.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Widgets.h"

void SFXManager::awake() {
    SetAudioListenerTr();
}

void SFXManager::SetAudioListenerTr() {
    // A listener assigned earlier is kept.
    if (audioListenerTr) return;
    if (platform::Camera* cam = platform::Camera::main()) {
        audioListenerTr = cam->objectRef();
        return;
    }
    platform::logWarning(
        "There is no camera with tag 'MainCamera'. Please assign a AudioListener transform to "
        "audioListenerTr");
}

void SFXManager::PlayClipAtPointWithIndex(int clipIndex) {
    // A scene control with a wrong index gets a message, never a crash.
    if (clipIndex < 0 || clipIndex >= static_cast<int>(audioClipSO.allSounds.size())) {
        platform::logError("SFXManager: no clip at index " + std::to_string(clipIndex) +
                           " (the list has " + std::to_string(audioClipSO.allSounds.size()) + ")");
        return;
    }
    const AudioClipInfo& info = audioClipSO.allSounds[static_cast<size_t>(clipIndex)];
    // Read on each call, so a changed setting takes effect with the next sound; with nothing
    // saved, sounds are on.
    const bool soundsEnabled = Kestrune::SaveManager::SaveManager::LoadValue<bool>(
        Kestrune::SaveManager::Keys::SOUNDS_ENABLED, true);
    // Muted sound, an entry without a clip and a missing listener all end silently here.
    if (!soundsEnabled || info.audioClip.empty() || !audioListenerTr) return;
    platform::audio().playClipAtPoint(info.audioClip, audioListenerTr->position(), info.volume);
}

// Used by the key shortcuts; it does not consult the saved sounds setting, and warns when there is
// no listener.
void SFXManager::PlayClipAtPointWithInfo(const AudioClipInfo& soundInfo) {
    if (!audioListenerTr) {
        platform::logWarning("Please assign a AudioListener transform !");
        return;
    }
    if (soundInfo.audioClip.empty()) return;
    platform::audio().playClipAtPoint(soundInfo.audioClip, audioListenerTr->position(),
                                      soundInfo.volume);
}

void SFXManager::onGUI() {
    // Keys typed into a text field are text, not sound shortcuts.
    if (platform::ui().focusedField()) return;
    const std::vector<platform::KeyEvent> events = platform::input().keyEvents();
    for (const platform::KeyEvent& ev : events) {
        // Skipped because a clip whose key is None would otherwise match.
        if (ev.code == platform::KeyCode::None) continue;
        // There is no stop at the first match: clips sharing a key all play.
        for (const AudioClipInfo& info : audioClipSO.allSounds)
            if (info.keyCode == ev.code) PlayClipAtPointWithInfo(info);
    }
}
