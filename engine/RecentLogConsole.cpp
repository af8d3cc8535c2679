/*
 * Subscribes to the engine log once and copies each line heard into a bounded queue.
 */
#include "engine/RecentLogConsole.h"

namespace engine {

RecentLogConsole::~RecentLogConsole() {
    // The callback captures this, so it must not outlive the console.
    if (listener_) log_.removeListener(listener_);
}

void RecentLogConsole::initialize() {
    if (listener_) return;
    listener_ = log_.addListener([this](const LogLine& line) {
        if (lines_.size() == kMaxLines) lines_.pop_front();
        lines_.push_back(platform::ConsoleLine{line.level, line.text});
    });
}

}  // namespace engine
