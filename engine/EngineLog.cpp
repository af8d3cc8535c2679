#include "engine/EngineLog.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>

namespace engine {

namespace {

spdlog::level::level_enum toSpdlog(platform::LogLevel level) {
    switch (level) {
        case platform::LogLevel::Warning:
            return spdlog::level::warn;
        case platform::LogLevel::Error:
            return spdlog::level::err;
        case platform::LogLevel::Log:
            break;
    }
    return spdlog::level::info;
}

}  // namespace

EngineLog::EngineLog(bool toStderr, std::size_t capacity) : toStderr_(toStderr), lines_(capacity) {
    // A logger of our own, not in spdlog's registry, so several engines (tests) can coexist.
    auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    stderrLogger_ = std::make_shared<spdlog::logger>("kestrune-keys", std::move(sink));
    // Only the level is added; the game's text follows untouched.
    stderrLogger_->set_pattern("%^[%l]%$ %v");
    stderrLogger_->set_level(spdlog::level::trace);
    stderrLogger_->flush_on(spdlog::level::trace);
}

EngineLog::~EngineLog() = default;

void EngineLog::write(platform::LogLevel level, std::string_view text) {
    // The message overload without format arguments, so braces in the text stay as they are.
    if (toStderr_)
        stderrLogger_->log(toSpdlog(level), spdlog::string_view_t(text.data(), text.size()));

    lines_.push(LogLine{level, std::string(text), nextIndex_++});

    if (listeners_.empty()) return;
    const LogLine line = lines_.back();  // a listener may log, which moves the capture
    listeners_.notify(line);
}

std::vector<LogLine> EngineLog::linesSince(std::uint64_t firstIndex) const {
    const auto& all = lines_.items();
    auto from = std::lower_bound(all.begin(), all.end(), firstIndex,
                                 [](const LogLine& l, std::uint64_t i) { return l.index < i; });
    return {from, all.end()};
}

bool EngineLog::contains(platform::LogLevel level, std::string_view fragment) const {
    const auto& all = lines_.items();
    return std::any_of(all.begin(), all.end(), [&](const LogLine& l) {
        return l.level == level && l.text.find(fragment) != std::string::npos;
    });
}

}  // namespace engine
