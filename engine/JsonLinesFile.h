#pragma once

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/Log.h"

namespace engine {

// An append-only file of one JSON object per line. Each line goes out in a single write()
// on an O_APPEND descriptor, so a crash leaves at most one torn last line, and the next
// session starts on a fresh line after it. A file that cannot be opened is reported once and
// the lines are dropped (the captures of the services still see them).
//
// With a limit the file never holds more than `maxBytes`: a line that would go past it first
// drops the oldest lines, down to three quarters of the limit (so that the file is not written
// anew at every line). The kept lines go to a new file that then replaces the old one, so a
// crash leaves one or the other, whole.
class JsonLinesFile {
  public:
    static constexpr std::size_t kUnlimited = 0;

    JsonLinesFile(std::filesystem::path file, platform::Log& log,
                  std::size_t maxBytes = kUnlimited);
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    void append(const nlohmann::json& line);
    const std::filesystem::path& path() const { return file_; }
    bool isOpen() const { return fd_ >= 0; }
    std::size_t maxBytes() const { return maxBytes_; }

    // "2024-05-01T12:34:56.789Z": the stamp the services put on each line.
    static std::string utcNow();

  private:
    // Keeps the newest whole lines that fit in `keep` bytes.
    void dropOldest(std::size_t keep);
    void openForAppending();

    std::filesystem::path file_;
    platform::Log& log_;
    std::size_t maxBytes_;
    std::size_t size_ = 0;
    int fd_ = -1;
};

}  // namespace engine
