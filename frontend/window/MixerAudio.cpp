/*
 * Opens the mixer and fills the clip table on a worker thread, then plays effects and one music
 * loop from it on request. The atomic state is the gate between the two: the opener writes the
 * plain members first and stores the state last, and playback touches the mixer and the clips only
 * after reading kReady. An effect passes through the voice limit, the pitch variant cache and a
 * free channel before its volume and pan are set. Music is remembered by name, so it can start
 * later, once the sound is ready or unmuted.
 */
#include "frontend/window/MixerAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <system_error>

#include "frontend/window/MixerLibrary.h"
#include "frontend/window/SoundSynth.h"
#include "frontend/window/StartupWork.h"
#include "frontend/window/WavFile.h"
#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"

MixerAudio::MixerAudio(const std::filesystem::path& contentDir)
    : opener_(StartupWork::start("kk-sound", [this, contentDir] { open(contentDir); })) {}

// The opener works on this object's members, so it has to finish before anything is torn down.
// Chunks are freed after playback halts and before the device closes, while the sample buffers
// behind the variants still exist.
MixerAudio::~MixerAudio() {
    if (opener_.valid()) opener_.wait();
    if (!ready()) return;
    mixer_->haltChannel(-1);
    for (auto& [key, v] : variants_) mixer_->freeChunk(v.chunk);
    for (auto& [name, chunk] : chunks_) mixer_->freeChunk(chunk);
    mixer_->closeAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Each way out stores the state as its last step. The release store pairs with the acquire loads
// in ready() and failed(), so a thread that sees the new state also sees the message, clips and
// channel count written before it.
void MixerAudio::open(std::filesystem::path contentDir) {
    std::string error;
    mixer_ = MixerLibrary::load(error);
    if (!mixer_) {
        problem_ = error;
        state_.store(kFailed, std::memory_order_release);
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        problem_ = std::string("no audio: ") + SDL_GetError();
        state_.store(kFailed, std::memory_order_release);
        return;
    }
    if (mixer_->openAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        problem_ = std::string("no audio device: ") + SDL_GetError();
        // The destructor returns early unless the state is kReady, so a failure here has to give
        // the audio subsystem back itself.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        state_.store(kFailed, std::memory_order_release);
        return;
    }
    mixer_->allocateChannels(kChannels);
    mixer_->reserveChannels(1);
    // The device may not have opened with the two channels asked for; variant() needs the real
    // count to step through interleaved samples.
    int frequency = 0, channels = 2;
    Uint16 format = 0;
    if (mixer_->querySpec(&frequency, &format, &channels) && channels > 0)
        deviceChannels_ = channels;
    for (const std::string& name : SoundSynth::clipNames()) {
        Mix_Chunk* chunk = nullptr;
        const std::filesystem::path file = contentDir / "sounds" / (name + ".wav");
        std::error_code ec;
        if (!contentDir.empty() && std::filesystem::is_regular_file(file, ec)) {
            chunk = mixer_->loadWav(SDL_RWFromFile(file.c_str(), "rb"), 1);
            if (!chunk)
                warnings_ += "Sound " + file.string() + " cannot be read (" + SDL_GetError() +
                             "); the built-in clip plays instead\n";
        }
        if (!chunk) {
            const std::vector<std::uint8_t> wav =
                WavFile::encode(SoundSynth::synthesize(name), SoundSynth::kSampleRate);
            // The mixer decodes the WAV into a buffer of its own during this call, so `wav` may go
            // out of scope afterwards. The last argument makes it close the SDL_RWops too.
            chunk =
                mixer_->loadWav(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        }
        if (chunk) chunks_[name] = chunk;
    }
    state_.store(kReady, std::memory_order_release);
}

bool MixerAudio::waitUntilReady() {
    if (opener_.valid()) opener_.wait();
    return ready();
}

// Nothing is handed out or marked as taken while the opener may still be appending to `warnings_`.
std::string MixerAudio::takeWarnings() {
    if (warningsTaken_ || state_.load(std::memory_order_acquire) == kOpening) return {};
    warningsTaken_ = true;
    return warnings_;
}

// Muting halts every channel but keeps `music_`, so unmuting starts the loop again from its
// beginning.
void MixerAudio::setMuted(bool muted) {
    muted_ = muted;
    if (!ready()) return;
    if (muted) {
        mixer_->haltChannel(-1);
        musicStarted_ = false;
    } else {
        startPendingMusic();
    }
}

int MixerAudio::effectsPlaying() const {
    if (!ready()) return 0;
    int n = 0;
    for (int c = 0; c < kChannels; ++c)
        if (c != kMusicChannel && mixer_->playing(c)) ++n;
    return n;
}

bool MixerAudio::musicPlaying() const {
    return ready() && mixer_->playing(kMusicChannel) != 0;
}

// Asking again for the loop that is already started only changes its volume, without a restart.
// While muted or still opening, the name and volume are just stored for startPendingMusic().
void MixerAudio::playMusic(const std::string& clipName, float volume) {
    const bool same = clipName == music_ && musicStarted_;
    music_ = clipName;
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (same) {
        mixer_->volume(kMusicChannel, static_cast<int>(musicVolume_ * MIX_MAX_VOLUME));
        return;
    }
    musicStarted_ = false;
    startPendingMusic();
}

void MixerAudio::stopMusic() {
    music_.clear();
    if (musicStarted_ && ready()) mixer_->haltChannel(kMusicChannel);
    musicStarted_ = false;
}

// Cheap to call each frame, as the first test returns when there is nothing to start. If the
// channel cannot be played, `musicStarted_` stays false and the next call tries again.
void MixerAudio::startPendingMusic() {
    if (musicStarted_ || music_.empty() || muted_ || !ready()) return;
    auto it = chunks_.find(music_);
    if (it == chunks_.end()) {
        // Warned once per name, since this point is reached again on each call while the unknown
        // name stays set.
        if (warned_.insert(music_).second)
            platform::logWarning("There is no music named \"" + music_ + "\"; none plays");
        return;
    }
    // The first -1 after the chunk loops without end, the second sets no time limit.
    if (mixer_->playChannelTimed(kMusicChannel, it->second, -1, -1) < 0) return;
    mixer_->volume(kMusicChannel, static_cast<int>(musicVolume_ * MIX_MAX_VOLUME));
    musicStarted_ = true;
}

Mix_Chunk* MixerAudio::variant(const std::string& name, Mix_Chunk* base, int halfSemitones) {
    if (halfSemitones == 0) return base;
    auto key = std::make_pair(name, halfSemitones);
    if (auto it = variants_.find(key); it != variants_.end()) return it->second.chunk;
    // Resampled from the device-format clip (16-bit, deviceChannels_ interleaved): read faster
    // for a higher pitch. Linear interpolation is plenty for a few semitones.
    const int frame = 2 * deviceChannels_;
    const size_t frames = base->alen / static_cast<Uint32>(frame);
    // There are 24 half semitones to an octave, so +24 gives a ratio of 2 and turns 1000 frames
    // into 500, while -24 gives 0.5 and 2000 frames.
    const double ratio = std::exp2(halfSemitones / 24.0);
    const size_t outFrames = static_cast<size_t>(static_cast<double>(frames) / ratio);
    if (frames < 2 || outFrames < 2) return base;
    Variant v;
    v.samples.resize(outFrames * static_cast<size_t>(frame));
    std::vector<std::int16_t> in(frames * static_cast<size_t>(deviceChannels_));
    std::memcpy(in.data(), base->abuf, in.size() * 2);
    std::vector<std::int16_t> out(outFrames * static_cast<size_t>(deviceChannels_));
    for (size_t i = 0; i < outFrames; ++i) {
        const double at = static_cast<double>(i) * ratio;
        // At a ratio of 0.5, output frame 3 reads at 1.5, half way between input frames 1 and 2.
        // The clamps keep both neighbours inside the clip, so the last frame is blended with
        // itself.
        const size_t i0 = std::min(static_cast<size_t>(at), frames - 1);
        const size_t i1 = std::min(i0 + 1, frames - 1);
        const double f = at - static_cast<double>(i0);
        for (int c = 0; c < deviceChannels_; ++c) {
            const double a = in[i0 * static_cast<size_t>(deviceChannels_) + static_cast<size_t>(c)];
            const double b = in[i1 * static_cast<size_t>(deviceChannels_) + static_cast<size_t>(c)];
            out[i * static_cast<size_t>(deviceChannels_) + static_cast<size_t>(c)] =
                static_cast<std::int16_t>(std::lround(a + (b - a) * f));
        }
    }
    std::memcpy(v.samples.data(), out.data(), v.samples.size());
    // The chunk points into `v.samples` without copying. Moving the Variant into the map hands
    // over the same heap buffer, so the pointer stays good; copying the vector instead would leave
    // it dangling.
    v.chunk = mixer_->quickLoadRaw(v.samples.data(), static_cast<Uint32>(v.samples.size()));
    if (!v.chunk) return base;
    Mix_Chunk* chunk = v.chunk;
    variants_.emplace(std::move(key), std::move(v));
    return chunk;
}

void MixerAudio::playClipAtPoint(std::string clipName, glm::vec3 position, float volume) {
    platform::ClipPlay clip;
    clip.clip = std::move(clipName);
    clip.position = position;
    clip.volume = volume;
    play(clip);
}

void MixerAudio::play(const platform::ClipPlay& clip) {
    if (!ready() || muted_) return;
    auto it = chunks_.find(clip.clip);
    if (it == chunks_.end()) {
        if (warned_.insert(clip.clip).second)
            platform::logWarning("There is no sound clip named \"" + clip.clip +
                                 "\"; nothing plays");
        return;
    }
    if (clip.maxVoices > 0) {
        // `channelClip_` keeps a name after its clip has ended, so a channel counts only if it is
        // also still playing.
        int voices = 0;
        for (int c = 0; c < kChannels; ++c)
            if (c != kMusicChannel && channelClip_[static_cast<size_t>(c)] == clip.clip &&
                mixer_->playing(c))
                ++voices;
        if (voices >= clip.maxVoices) return;
    }
    const float pitch = std::clamp(clip.pitch, 0.25f, 4.0f);
    // Rounding to half semitones lets close pitches share one cached variant: 1.5 gives 14.04, so
    // 14. The clamp above bounds the steps to -48 to 48, which limits how many variants a clip can
    // gather.
    const int halfSemitones = static_cast<int>(std::lround(24.0f * std::log2(pitch)));
    Mix_Chunk* chunk = variant(clip.clip, it->second, halfSemitones);
    const int channel = mixer_->playChannelTimed(-1, chunk, 0, -1);
    if (channel < 0) return;  // every channel busy: this one is skipped
    if (channel < kChannels) channelClip_[static_cast<size_t>(channel)] = clip.clip;
    ++played_;
    // A channel keeps the volume of whatever it played before, so both volume and pan are set for
    // each clip, once its channel is known.
    mixer_->volume(channel, static_cast<int>(std::clamp(clip.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    // Across the camera's view, left to right, at most half way to one side.
    float pan = 0.0f;
    if (const platform::Camera* camera = platform::Camera::main()) {
        const glm::vec3 local = clip.position - camera->object().position();
        // An offset of 3 along the camera's right gives a pan of 0.3: left 178, and right held at
        // 255. From 5 on, the far side stays at 127. Without a camera the clip is centred.
        pan = std::clamp(glm::dot(local, camera->object().right()) / 10.0f, -0.5f, 0.5f);
    }
    const auto left = static_cast<Uint8>(std::clamp(255.0f * (1.0f - pan), 0.0f, 255.0f));
    const auto right = static_cast<Uint8>(std::clamp(255.0f * (1.0f + pan), 0.0f, 255.0f));
    mixer_->setPanning(channel, left, right);
}
