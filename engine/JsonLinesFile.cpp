/*
 * Appends JSON objects to a file as text lines and, when a limit is set, rewrites the file with
 * only its newest lines once the next line would not fit. The constructor, append() and
 * dropOldest() share one descriptor and size_, the byte count the limit is checked against.
 * openForAppending() sets that count afresh after each successful open, and append() adds to it. A
 * negative fd_ means the file is given up, and append() then returns at once.
 */
#include "engine/JsonLinesFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace engine {

JsonLinesFile::JsonLinesFile(std::filesystem::path file, platform::Log& log, std::size_t maxBytes)
    : file_(std::move(file)), log_(log), maxBytes_(maxBytes) {
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    fd_ = ::open(file_.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        log_.write(platform::LogLevel::Error,
                   "Cannot open \"" + file_.string() + "\" for writing: " +
                       (ec ? ec.message() : std::strerror(errno)) + "; its events are not kept.");
        return;
    }
    openForAppending();
    // A file from a session with a larger limit (or none) is brought within this one's.
    if (fd_ >= 0 && maxBytes_ != kUnlimited && size_ > maxBytes_) dropOldest(maxBytes_ / 4 * 3);
}

void JsonLinesFile::openForAppending() {
    // A torn line from a killed session must not swallow the first line of this one.
    const off_t size = ::lseek(fd_, 0, SEEK_END);
    char last = '\n';
    if (size > 0 && ::pread(fd_, &last, 1, size - 1) == 1 && last != '\n') {
        const char newline = '\n';
        if (::write(fd_, &newline, 1) != 1)
            log_.write(platform::LogLevel::Warning,
                       "Cannot end the torn last line of \"" + file_.string() + "\".");
    }
    // Measured again because the newline written above may have added a byte. The position itself
    // does not matter, since O_APPEND puts each write at the end.
    const off_t end = ::lseek(fd_, 0, SEEK_END);
    size_ = end > 0 ? static_cast<std::size_t>(end) : 0;
}

void JsonLinesFile::dropOldest(std::size_t keep) {
    std::string text(size_, '\0');
    const ssize_t got = ::pread(fd_, text.data(), text.size(), 0);
    if (got < 0) return;  // left as it is: the next line tries again
    text.resize(static_cast<std::size_t>(got));
    // The newest whole lines within `keep`: everything after the first line end at or past
    // the cut.
    std::size_t from = text.size() > keep ? text.size() - keep : 0;
    // The search starts one byte before the cut so that a line beginning exactly there is kept.
    // With "aa\nbb\ncc\n" (9 bytes), keep 6 gives from 3, finds the line end at 2 and keeps
    // "bb\ncc\n"; keep 5 gives from 4, finds the one at 5 and keeps "cc\n".
    if (from > 0) {
        const std::size_t end = text.find('\n', from - 1);
        from = end == std::string::npos ? text.size() : end + 1;
    }
    std::filesystem::path fresh = file_;
    fresh += ".new";
    const int out = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool written = out >= 0;
    for (std::size_t at = from; written && at < text.size();) {
        const ssize_t n = ::write(out, text.data() + at, text.size() - at);
        if (n < 0 && errno == EINTR) continue;
        written = n > 0;
        if (written) at += static_cast<std::size_t>(n);
    }
    // close() can report a write error that came late, so its result counts before the old file is
    // replaced.
    if (out >= 0 && ::close(out) != 0) written = false;
    if (!written || ::rename(fresh.c_str(), file_.c_str()) != 0) {
        log_.write(platform::LogLevel::Warning, "Cannot drop the oldest lines of \"" +
                                                    file_.string() + "\": " + std::strerror(errno) +
                                                    "; it goes past its limit.");
        ::unlink(fresh.c_str());
        return;
    }
    ::close(fd_);
    // The old descriptor still refers to the replaced file, so lines written through it would be
    // lost; the path has to be opened anew.
    fd_ = ::open(file_.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        log_.write(platform::LogLevel::Error, "Cannot open \"" + file_.string() +
                                                  "\" again: " + std::strerror(errno) +
                                                  "; its events are not kept.");
        return;
    }
    openForAppending();
}

JsonLinesFile::~JsonLinesFile() {
    if (fd_ >= 0) ::close(fd_);
}

void JsonLinesFile::append(const nlohmann::json& line) {
    if (fd_ < 0) return;
    // Without indentation dump() gives a single line, as line breaks inside strings are escaped.
    // The replace handler substitutes invalid UTF-8, where the default one would throw.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';
    if (maxBytes_ != kUnlimited) {
        if (text.size() > maxBytes_ / 4) {
            log_.write(platform::LogLevel::Warning,
                       "An event of " + std::to_string(text.size()) + " bytes is too large for \"" +
                           file_.string() + "\" (at most " + std::to_string(maxBytes_) +
                           " bytes); it is not kept.");
            return;
        }
        // The subtraction cannot wrap: the line is at most a quarter of the limit. With 1048576
        // bytes and a 1000-byte line, at most 785432 old bytes stay, so the file ends at or below
        // 786432.
        if (size_ + text.size() > maxBytes_) dropOldest(maxBytes_ / 4 * 3 - text.size());
        if (fd_ < 0) return;
    }
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0 && errno == EINTR) continue;
        // Closing here makes later calls return at the top, so a full disk is reported once and
        // not for each event.
        if (n <= 0) {
            log_.write(platform::LogLevel::Error, "Cannot write to \"" + file_.string() +
                                                      "\": " + std::strerror(errno) +
                                                      "; its events are not kept.");
            ::close(fd_);
            fd_ = -1;
            return;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
        size_ += static_cast<std::size_t>(n);
    }
}

std::string JsonLinesFile::utcNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[40];
    // The date part takes 19 characters, and the milliseconds go over its terminator: a count of
    // 1714566896789 ends as "56.789Z".
    const std::size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    std::snprintf(buf + n, sizeof buf - n, ".%03dZ", static_cast<int>(millis));
    return buf;
}

}  // namespace engine
