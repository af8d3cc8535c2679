#include "engine/XdgOs.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <vector>

extern char** environ;

namespace engine {

XdgOs::XdgOs(platform::Log& log, std::string program) : log_(log), program_(std::move(program)) {}

XdgOs::~XdgOs() {
    reap();
}

bool XdgOs::openFolder(const std::filesystem::path& folder) {
    std::string shown(1, '"');  // built by appending: GCC 12 warns falsely on "\"" + string here
    shown.append(folder.string()).push_back('"');
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
        log_.write(platform::LogLevel::Warning,
                   "Cannot open folder " + shown + ": it is not an existing folder.");
        return false;
    }
    // An absolute path starts with '/', so the opener can never read it as an option.
    const std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
    if (ec) {
        log_.write(platform::LogLevel::Warning,
                   "Cannot open folder " + shown + ": " + ec.message());
        return false;
    }
    std::string arg = absolute.lexically_normal().string();

    std::string program = program_;
    std::vector<char*> argv{program.data(), arg.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // The child starts with no signal blocked and default handlers, whatever the game set.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        log_.write(platform::LogLevel::Warning, "Cannot open folder " + shown + ": starting \"" +
                                                    program_ + "\" failed: " + std::strerror(rc));
        return false;
    }

    children_.push_back(pid);
    reap();
    return true;
}

int XdgOs::childrenRunning() {
    reap();
    return static_cast<int>(children_.size());
}

void XdgOs::reap() {
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        pid_t r = 0;
        while ((r = ::waitpid(pid, &status, WNOHANG)) < 0 && errno == EINTR) {
        }
        return r != 0;  // ended and reaped, or no longer ours to reap
    });
}

}  // namespace engine
