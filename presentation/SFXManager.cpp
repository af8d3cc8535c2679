/*
 * Turns clip indices, debug keys and named player actions into calls on the platform's audio, and
 * keeps the music loop in step with its saved switch. The clip list drives all of it, so it has to
 * be set before `start` applies the music. Actions take the richest path: static lookup, haptic,
 * sound switch, repeat gap, then pitch. The saved switches are read afresh at each use, so nothing
 * has to be told when the sound setting changes.
 */
#include "presentation/SFXManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/Keys.h"
#include "foundation/SaveManager.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/Widgets.h"
#include "presentation/HapticManager.h"

void SFXManager::awake() {
    SetAudioListenerTr();
}

void SFXManager::SetAudioListenerTr() {
    // A listener that was assigned earlier wins over the main camera.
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
    const bool soundsEnabled = Kestrune::SaveManager::SaveManager::LoadValue<bool>(
        Kestrune::SaveManager::Keys::SOUNDS_ENABLED, true);
    // The index was valid, so these cases end silently: sounds switched off, an entry without a
    // clip, or no listener to play at.
    if (!soundsEnabled || info.audioClip.empty() || !audioListenerTr) return;
    platform::audio().playClipAtPoint(info.audioClip, audioListenerTr->position(), info.volume);
}

// Plays without asking the sound switch, so the debug keys are heard even while sounds are off.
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
        // Without this skip, an event without a key code would set off every clip whose `keyCode`
        // is None.
        if (ev.code == platform::KeyCode::None) continue;
        for (const AudioClipInfo& info : audioClipSO.allSounds)
            if (info.keyCode == ev.code) PlayClipAtPointWithInfo(info);
    }
}

// ---- player actions ----

void SFXManager::PlayAction(std::string_view action, int count, std::optional<glm::vec3> at) {
    SFXManager* sfx = Existing();
    if (!sfx) return;
    if (const SoundAction* sound = sfx->audioClipSO.Find(action)) sfx->Play(*sound, count, at);
}

float SFXManager::Jitter() {
    // xorshift32: pitch variation needs no quality, only independence from the game's dice.
    jitterState ^= jitterState << 13;
    jitterState ^= jitterState >> 17;
    jitterState ^= jitterState << 5;
    // The top 24 bits fit a float exactly. Divided by 2^23 they span 0 to just under 2, so the
    // result runs from -1 to just under 1; a shifted value of 12582912 gives 1.5 - 1 = 0.5.
    return static_cast<float>(jitterState >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

void SFXManager::Play(const SoundAction& sound, int count, std::optional<glm::vec3> at) {
    // The haptic comes before every sound check, so it is still requested when the clip is empty,
    // sounds are off or the gap swallows the play.
    if (!sound.haptic.empty())
        if (auto* haptics = KestruneHapticManager::HapticManager::Existing())
            haptics->Haptic(sound.haptic);
    if (sound.audioClip.empty()) return;
    if (!Kestrune::SaveManager::SaveManager::LoadValue<bool>(
            Kestrune::SaveManager::Keys::SOUNDS_ENABLED, true))
        return;
    // Ten keys landing in one frame make one patter, not ten clicks on top of each other.
    const double now = platform::time().unscaledTime();
    // Only a play that passes the gap stamps the time, so swallowed ones do not extend it. With a
    // gap of 0.1, requests at 0, 0.06 and 0.12 seconds play the first and the third.
    if (sound.minGap > 0.0f) {
        auto it = lastPlayed.find(sound.action);
        if (it != lastPlayed.end() && now - it->second < sound.minGap) return;
        lastPlayed[sound.action] = now;
    }
    // A count below one is treated as one. With `pitchStep` 2 and `maxPitchUp` 12, a count of 4
    // gives 6 semitones and a count of 10 is held at 12; jitter is added after the cap and may
    // exceed it.
    const float up =
        std::min(sound.pitchStep * static_cast<float>(std::max(count, 1) - 1), sound.maxPitchUp);
    const float semitones = up + sound.pitchJitter * Jitter();
    platform::ClipPlay play;
    play.clip = sound.audioClip;
    play.position = at ? *at : (audioListenerTr ? audioListenerTr->position() : glm::vec3(0.0f));
    play.volume = sound.volume;
    // Twelve semitones double the playback rate: 6 semitones give 2^0.5, about 1.41.
    play.pitch = std::exp2(semitones / 12.0f);
    play.maxVoices = sound.maxVoices;
    platform::audio().play(play);
}

// ---- music ----

bool SFXManager::MusicEnabled() {
    return Kestrune::SaveManager::SaveManager::LoadValue<bool>(
        Kestrune::SaveManager::Keys::MUSIC_ENABLED, true);
}

void SFXManager::ApplyMusicSwitch() {
    if (audioClipSO.musicClip.empty()) return;
    // Switching off stops the music only while this list's own clip is the one playing, so other
    // music is left alone.
    if (MusicEnabled())
        platform::audio().playMusic(audioClipSO.musicClip, audioClipSO.musicVolume);
    else if (platform::audio().music() == audioClipSO.musicClip)
        platform::audio().stopMusic();
}

void SFXManager::start() {
    ApplyMusicSwitch();
}

void SFXManager::onApplicationPause(bool paused) {
    // A game in the background is quiet; it picks its music up again when it comes back.
    if (paused) {
        if (!audioClipSO.musicClip.empty() && platform::audio().music() == audioClipSO.musicClip)
            platform::audio().stopMusic();
    } else {
        ApplyMusicSwitch();
    }
}
