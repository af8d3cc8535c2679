/*
 * Creates a uniquely named temporary folder and ties its removal to the lifetime of one owning
 * object.
 */
#include "simulation/GameSaveFolder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

std::optional<GameSaveFolder> GameSaveFolder::Make(std::string& error) {
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    if (ec) {
        error = "no temporary folder for the game's save: " + ec.message();
        return std::nullopt;
    }
    const std::string pattern = (temp / "kestrune-keys-simulation-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    // mkdtemp overwrites the X characters in place, so it needs a writable, null-terminated copy.
    name.push_back('\0');
    if (!::mkdtemp(name.data())) {
        error = "no save folder could be made in " + temp.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    return GameSaveFolder(fs::path(name.data()));
}

GameSaveFolder::GameSaveFolder(GameSaveFolder&& other) noexcept : path_(std::move(other.path_)) {
    // An empty path marks a moved-from object, whose destructor must not delete the folder now
    // owned elsewhere.
    other.path_.clear();
}

GameSaveFolder::~GameSaveFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path_, ec);
}
