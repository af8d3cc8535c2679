#include "frontend/window/SessionBus.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A path as a bus address value: bytes outside the address's plain set are written %XX.
std::string escaped(const std::string& path) {
    std::string out;
    for (const unsigned char c : path) {
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
            std::strchr("-_/.\\*", c)) {
            out.push_back(static_cast<char>(c));
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02x", c);
            out += hex;
        }
    }
    return out;
}

}  // namespace

std::optional<std::string> SessionBus::addressToSet(const char* address, const char* runtimeDir,
                                                    unsigned uid) {
    // Any value, even an empty or a wrong one, is the bus library's answer: it launches nothing.
    if (address) return std::nullopt;
    const bool runtimeGiven = runtimeDir && *runtimeDir;
    const std::string socket = runtimeGiven ? std::string(runtimeDir) + "/bus"
                                            : "/run/user/" + std::to_string(uid) + "/bus";
    // The library looks in the runtime folder itself and takes a socket of the user's there.
    struct stat st {};
    if (runtimeGiven && ::stat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) &&
        st.st_uid == uid)
        return std::nullopt;
    return "unix:path=" + escaped(socket);
}

void SessionBus::settleAddress() {
    const std::optional<std::string> address = addressToSet(
        std::getenv("DBUS_SESSION_BUS_ADDRESS"), std::getenv("XDG_RUNTIME_DIR"), ::getuid());
    if (address) ::setenv("DBUS_SESSION_BUS_ADDRESS", address->c_str(), 0);
}
