// make_sounds: writes the game's synthesised sound clips as WAV files (mono, 16-bit, 44.1 kHz),
// one per clip name, into a folder (default: content/sounds of the working directory). The
// game plays a WAV it finds there in place of its built-in clip, so a designer can start from
// these, edit them, and hear the result without a rebuild.
//     make_sounds [FOLDER]
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "frontend/window/SoundSynth.h"
#include "frontend/window/WavFile.h"

int main(int argc, char** argv) {
    const std::filesystem::path folder =
        argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::path("content/sounds");
    if (argc > 2 ||
        (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h"))) {
        std::cout << "usage: make_sounds [FOLDER]   (default content/sounds)\n";
        return argc > 2 ? 2 : 0;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::cerr << "make_sounds: cannot create " << folder.string() << ": " << ec.message()
                  << "\n";
        return 1;
    }
    for (const std::string& name : SoundSynth::clipNames()) {
        const auto samples = SoundSynth::synthesize(name);
        const std::filesystem::path file = folder / (name + ".wav");
        std::string error;
        if (!WavFile::write(file, samples, SoundSynth::kSampleRate, error)) {
            std::cerr << "make_sounds: " << error << "\n";
            return 1;
        }
        std::cout << file.string() << ": " << samples.size() * 1000 / SoundSynth::kSampleRate
                  << " ms\n";
    }
    return 0;
}
