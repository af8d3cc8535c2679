/*
 * A thread opens the mixer and fills the clip table, then publishes both through one atomic state.
 * Playing and muting do not wait for it: they leave the mixer alone until the state reads ready,
 * and from then on the table is only read. The destructor joins the thread before undoing its
 * work.
 */
#include "frontend/window/MixerAudio.h"

#include <SDL.h>

#include <algorithm>
#include <system_error>

#include "frontend/window/MixerLibrary.h"
#include "frontend/window/SoundSynth.h"
#include "frontend/window/WavFile.h"
#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"

// The path is captured by copy, as the thread may outlive the caller's argument.
MixerAudio::MixerAudio(const std::filesystem::path& contentDir)
    : opener_([this, contentDir] { open(contentDir); }) {}

MixerAudio::~MixerAudio() {
    if (opener_.joinable()) opener_.join();
    // After a failure open() has already undone what it started.
    if (!ready()) return;
    // Playing channels still read the chunks, so they stop before the chunks are freed.
    mixer_->haltChannel(-1);
    for (auto& [name, chunk] : chunks_) mixer_->freeChunk(chunk);
    mixer_->closeAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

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
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        state_.store(kFailed, std::memory_order_release);
        return;
    }
    mixer_->allocateChannels(24);
    for (const std::string& name : SoundSynth::clipNames()) {
        Mix_Chunk* chunk = nullptr;
        const std::filesystem::path file = contentDir / "sounds" / (name + ".wav");
        std::error_code ec;
        // The error_code form reports trouble as false instead of throwing, which on this thread
        // would end the program.
        if (!contentDir.empty() && std::filesystem::is_regular_file(file, ec)) {
            chunk = mixer_->loadWav(SDL_RWFromFile(file.c_str(), "rb"), 1);
            if (!chunk)
                warnings_ += "Sound " + file.string() + " cannot be read (" + SDL_GetError() +
                             "); the built-in clip plays instead\n";
        }
        if (!chunk) {
            const std::vector<std::uint8_t> wav =
                WavFile::encode(SoundSynth::synthesize(name), SoundSynth::kSampleRate);
            // The chunk holds its own decoded samples, so wav may go at the end of this block.
            chunk =
                mixer_->loadWav(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        }
        if (chunk) chunks_[name] = chunk;
    }
    // The release store makes the chunks and warnings written above visible to a thread that reads
    // kReady with acquire.
    state_.store(kReady, std::memory_order_release);
}

bool MixerAudio::waitUntilReady() {
    if (opener_.joinable()) opener_.join();
    return ready();
}

std::string MixerAudio::takeWarnings() {
    if (warningsTaken_ || state_.load(std::memory_order_acquire) == kOpening) return {};
    warningsTaken_ = true;
    return warnings_;
}

void MixerAudio::setMuted(bool muted) {
    muted_ = muted;
    if (muted && ready()) mixer_->haltChannel(-1);
}

void MixerAudio::playClipAtPoint(std::string clipName, glm::vec3 position, float volume) {
    if (!ready() || muted_) return;
    auto it = chunks_.find(clipName);
    if (it == chunks_.end()) {
        // The insertion succeeds only the first time, so a name is logged once.
        if (warned_.insert(clipName).second)
            platform::logWarning("There is no sound clip named \"" + clipName +
                                 "\"; nothing plays");
        return;
    }
    // First free channel, no repeats, no time limit.
    const int channel = mixer_->playChannelTimed(-1, it->second, 0, -1);
    if (channel < 0) return;  // every channel busy: this one is skipped
    ++played_;
    mixer_->volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    // Across the camera's view, left to right, at most half way to one side.
    float pan = 0.0f;
    if (const platform::Camera* camera = platform::Camera::main()) {
        const glm::vec3 local = position - camera->object().position();
        pan = std::clamp(glm::dot(local, camera->object().right()) / 10.0f, -0.5f, 0.5f);
    }
    // Example: 3 units to the right give pan 0.3, so left is 178 and right, 331 before the clamp,
    // is 255: the near side stays full and the far side drops.
    const auto left = static_cast<Uint8>(std::clamp(255.0f * (1.0f - pan), 0.0f, 255.0f));
    const auto right = static_cast<Uint8>(std::clamp(255.0f * (1.0f + pan), 0.0f, 255.0f));
    mixer_->setPanning(channel, left, right);
}
