#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The game's sound clips, synthesised: short, bright, soft-edged tones and noises for taps,
// flights, merges, coins, box openings and refusals. Nothing is downloaded; tools/make_sounds
// writes the same clips as WAV files for listening and editing.
class SoundSynth {
  public:
    static constexpr int kSampleRate = 44100;

    // Every clip name the game's sound list uses, and a few spares.
    static const std::vector<std::string>& clipNames();
    // Mono 16-bit samples at kSampleRate; empty for an unknown name.
    static std::vector<std::int16_t> synthesize(const std::string& name);
};
