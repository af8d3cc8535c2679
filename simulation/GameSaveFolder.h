#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The save folder of one simulated game: a new folder in the system's temporary folder, made
// under a name nobody can guess or claim first (mkdtemp: readable by this user only), and
// removed with everything in it when the game is done.
class GameSaveFolder {
  public:
    // nullopt with `error` saying why when no folder could be made.
    static std::optional<GameSaveFolder> Make(std::string& error);

    GameSaveFolder(GameSaveFolder&& other) noexcept;
    GameSaveFolder& operator=(GameSaveFolder&&) = delete;
    GameSaveFolder(const GameSaveFolder&) = delete;
    ~GameSaveFolder();

    const std::filesystem::path& path() const { return path_; }

  private:
    explicit GameSaveFolder(std::filesystem::path path) : path_(std::move(path)) {}
    std::filesystem::path path_;
};
