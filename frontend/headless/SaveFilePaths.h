#pragma once

#include <filesystem>

// What a file written at the player's or a script's request (a dump, a screenshot) must never
// replace: the save's file and the files SQLite keeps beside it.
class SaveFilePaths {
  public:
    // `file` names `saveFile` or one of its companions, however the path spells it (links, dots,
    // relative or absolute).
    static bool names(const std::filesystem::path& file, const std::filesystem::path& saveFile);
};
