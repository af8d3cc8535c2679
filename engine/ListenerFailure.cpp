/*
 * Forwards a widget listener's failure text to the engine's failure report, replacing null with
 * "unknown exception".
 */
#include <string>

#include "engine/FailureReport.h"
#include "platform/Widgets.h"

namespace platform {

void reportListenerFailure(const char* what) {
    engine::reportFailure(std::string("A widget listener failed: ") +
                          (what ? what : "unknown exception"));
}

}  // namespace platform
