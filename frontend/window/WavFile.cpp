/*
 * Builds a whole WAV file in memory, a 44-byte header followed by the samples, and write then
 * saves those bytes in one go.
 */
#include "frontend/window/WavFile.h"

#include <fstream>

namespace {

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    // Lowest byte first, as RIFF needs, whatever the machine's own order: 44100 (0xAC44) becomes
    // 44 AC 00 00.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void putTag(std::vector<std::uint8_t>& out, const char* tag) {
    // Needs at least four characters; the string's terminator is not written.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

std::vector<std::uint8_t> WavFile::encode(const std::vector<std::int16_t>& samples,
                                          int sampleRate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // Counts what follows this field, so the first 8 of the 44 header bytes are left out.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, static_cast<std::uint32_t>(sampleRate));
    // Bytes per second: one channel of two bytes per sample, so 44100 Hz gives 88200.
    put32(out, static_cast<std::uint32_t>(sampleRate) * 2);
    put16(out, 2);
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (std::int16_t s : samples) put16(out, static_cast<std::uint16_t>(s));
    return out;
}

bool WavFile::write(const std::filesystem::path& file, const std::vector<std::int16_t>& samples,
                    int sampleRate, std::string& error) {
    const std::vector<std::uint8_t> bytes = encode(samples, sampleRate);
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    if (f)
        f.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
    // A failed open skips the write and is caught here too.
    if (!f) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}
