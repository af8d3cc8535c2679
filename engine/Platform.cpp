/*
 * Holds the program's one Services instance, built on the first call.
 */
#include "platform/Platform.h"

namespace platform {

Services& services() {
    static Services instance;
    return instance;
}

}  // namespace platform
