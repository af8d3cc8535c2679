#pragma once

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "platform/Log.h"

namespace engine {

// The text of a caught exception, for the error line that reports it.
inline std::string exceptionText(const std::exception_ptr& error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
    return {};
}

// Logs an error through the installed log; before one is installed, straight to stderr.
inline void reportFailure(std::string_view text) {
    if (platform::services().log)
        platform::logError(text);
    else
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

}  // namespace engine
