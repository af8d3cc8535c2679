#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// RIFF/WAVE files of mono 16-bit PCM, the form the synthesised clips are kept in.
class WavFile {
  public:
    static std::vector<std::uint8_t> encode(const std::vector<std::int16_t>& samples,
                                            int sampleRate);
    // False with `error` set when the file cannot be written.
    static bool write(const std::filesystem::path& file, const std::vector<std::int16_t>& samples,
                      int sampleRate, std::string& error);
};
