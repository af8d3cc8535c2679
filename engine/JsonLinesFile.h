#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/Log.h"

namespace engine {

// An append-only file of one JSON object per line. Each line goes out in a single write()
// on an O_APPEND descriptor, so a crash leaves at most one torn last line, and the next
// session starts on a fresh line after it. A file that cannot be opened is reported once and
// the lines are dropped (the captures of the services still see them).
class JsonLinesFile {
  public:
    JsonLinesFile(std::filesystem::path file, platform::Log& log);
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    void append(const nlohmann::json& line);
    const std::filesystem::path& path() const { return file_; }
    bool isOpen() const { return fd_ >= 0; }

    // "2024-05-01T12:34:56.789Z": the stamp the services put on each line.
    static std::string utcNow();

  private:
    std::filesystem::path file_;
    platform::Log& log_;
    int fd_ = -1;
};

}  // namespace engine
