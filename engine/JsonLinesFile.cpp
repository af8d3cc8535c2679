/*
 * Opens a log file for appending, repairs an unfinished last line and then writes one JSON object
 * per line. The descriptor doubles as the state: once it is -1, after a failed open or write,
 * append() does nothing. Trouble goes to the log, not to the caller.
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

JsonLinesFile::JsonLinesFile(std::filesystem::path file, platform::Log& log)
    : file_(std::move(file)), log_(log) {
    // The error code keeps a failed folder creation from throwing. The open below then fails too,
    // and the message prefers this earlier cause.
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    // Reading is needed as well as appending, for the check of the last byte below.
    fd_ = ::open(file_.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        log_.write(platform::LogLevel::Error,
                   "Cannot open \"" + file_.string() + "\" for writing: " +
                       (ec ? ec.message() : std::strerror(errno)) + "; its events are not kept.");
        return;
    }
    // A torn line from a killed session must not swallow the first line of this one.
    const off_t size = ::lseek(fd_, 0, SEEK_END);
    // Starts as a newline so that an empty file, or a failed read, gets no extra line end.
    char last = '\n';
    if (size > 0 && ::pread(fd_, &last, 1, size - 1) == 1 && last != '\n') {
        const char newline = '\n';
        if (::write(fd_, &newline, 1) != 1)
            log_.write(platform::LogLevel::Warning,
                       "Cannot end the torn last line of \"" + file_.string() + "\".");
    }
}

JsonLinesFile::~JsonLinesFile() {
    if (fd_ >= 0) ::close(fd_);
}

void JsonLinesFile::append(const nlohmann::json& line) {
    if (fd_ < 0) return;
    // An indent of -1 puts everything on one line, and newlines inside strings are escaped.
    // Invalid UTF-8 is replaced, where the default handler would throw.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        // A signal interrupted the call before it wrote anything; try again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            log_.write(platform::LogLevel::Error, "Cannot write to \"" + file_.string() +
                                                      "\": " + std::strerror(errno) +
                                                      "; its events are not kept.");
            ::close(fd_);
            // Makes later appends return at once, so the error is reported once and not for every
            // event.
            fd_ = -1;
            return;
        }
        // write() may take only part of the text; continue with the rest.
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

std::string JsonLinesFile::utcNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    // Taken from the same instant as the seconds, so the two cannot disagree: 1714566896789 ms
    // gives 789.
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[40];
    const std::size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    // Continues at the terminator strftime left after its n characters.
    std::snprintf(buf + n, sizeof buf - n, ".%03dZ", static_cast<int>(millis));
    return buf;
}

}  // namespace engine
