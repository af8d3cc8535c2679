#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The game's sound clips, synthesised: short, bright, soft-edged tones and noises for taps,
// lifts and landings, merges and combos, coins, box openings, purchases and refusals, and the
// music loop. Nothing is downloaded or sampled: every clip and the tune are made by this code,
// and released under CC0 1.0 (public domain). tools/make_sounds writes the same clips as WAV
// files for listening and editing.
class SoundSynth {
  public:
    static constexpr int kSampleRate = 44100;

    // Every clip name the game's sound list uses, and a few spares.
    static const std::vector<std::string>& clipNames();
    // The music loop's name: the one clip that is long and plays round and round.
    static constexpr const char* kMusic = "music";
    // Mono 16-bit samples at kSampleRate; empty for an unknown name.
    static std::vector<std::int16_t> synthesize(const std::string& name);
};
