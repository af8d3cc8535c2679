#pragma once

#include <filesystem>
#include <vector>

// Finds the game's fonts: DejaVu Sans and DejaVu Sans Bold (Debian's fonts-dejavu-core), looked
// for in content/fonts/ first, then in the usual font folders. A missing bold face falls back to
// the regular one; no font at all throws std::runtime_error saying where it looked and what to
// install.
class FontLocator {
  public:
    struct Fonts {
        std::filesystem::path regular;
        std::filesystem::path bold;
    };

    static Fonts find(const std::filesystem::path& contentDir);
    // The folders searched, in order (content/fonts first).
    static std::vector<std::filesystem::path> searchFolders(
        const std::filesystem::path& contentDir);
    // The first file of that name in the folders (their subfolders searched three levels deep);
    // empty when there is none.
    static std::filesystem::path findFile(const std::vector<std::filesystem::path>& folders,
                                          const char* fileName);
};
