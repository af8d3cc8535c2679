#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDir.h"

extern char** environ;

namespace kktest {

// The kestrune-keys executable as a child process: started in a folder with its output in files
// there and the display variables removed (so it runs headless whatever machine runs the tests),
// then waited for, or signalled first. A test that needs the game to report from inside runs it
// in a fork of the test instead, with the same handling.
class AppProcess {
  public:
    struct Launch {
        bool keepDisplay = false;  // the window tests' display
        std::vector<int>
            ignored;  // signals the child starts with ignored, as a shell's background job does
        const char* binary = KK_APP_BINARY;
        std::vector<std::string> setEnv;    // "NAME=value": replaces NAME's value, if any
        std::vector<std::string> unsetEnv;  // names removed from the child's environment
    };

    AppProcess(const std::filesystem::path& folder, const std::vector<std::string>& args)
        : AppProcess(folder, args, Launch{}) {}
    AppProcess(const std::filesystem::path& folder, const std::vector<std::string>& args,
               const Launch& launch)
        : folder_(folder) {
        const char* binary = launch.binary;
        std::vector<std::string> argvText{binary};
        argvText.insert(argvText.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : argvText) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> removed = launch.unsetEnv;
        if (!launch.keepDisplay) removed.insert(removed.end(), {"DISPLAY", "WAYLAND_DISPLAY"});
        for (const std::string& e : launch.setEnv) removed.push_back(e.substr(0, e.find('=')));
        std::vector<std::string> envText = launch.setEnv;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('='));
            if (std::find(removed.begin(), removed.end(), name) == removed.end())
                envText.push_back(entry);
        }
        std::vector<char*> env;
        for (auto& e : envText) env.push_back(e.data());
        env.push_back(nullptr);

        const std::string out = outFile().string(), err = errFile().string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        // The child starts with every signal at its default (whatever the test runner ignores)
        // but the ones asked to be ignored, which an exec keeps ignored.
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        sigset_t defaults, none;
        sigfillset(&defaults);
        sigemptyset(&none);
        std::vector<struct sigaction> before(launch.ignored.size());
        for (std::size_t i = 0; i < launch.ignored.size(); ++i) {
            sigdelset(&defaults, launch.ignored[i]);
            struct sigaction ignore {};
            ignore.sa_handler = SIG_IGN;
            sigaction(launch.ignored[i], &ignore, &before[i]);
        }
        posix_spawnattr_setsigdefault(&attr, &defaults);
        posix_spawnattr_setsigmask(&attr, &none);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
        if (posix_spawn(&pid_, binary, &actions, &attr, argv.data(), env.data()) != 0) pid_ = -1;
        for (std::size_t i = 0; i < launch.ignored.size(); ++i)
            sigaction(launch.ignored[i], &before[i], nullptr);
        posix_spawnattr_destroy(&attr);
        posix_spawn_file_actions_destroy(&actions);
    }
    // The game run inside a fork of this process instead of the executable (for a test that
    // has the child report from inside it), with the same output files; the child ends with
    // _exit of what `body` returns, running nothing of the parent's at exit.
    AppProcess(const std::filesystem::path& folder, const std::function<int()>& body)
        : folder_(folder) {
        std::cout.flush();
        std::cerr.flush();
        std::fflush(nullptr);
        pid_ = ::fork();
        if (pid_ != 0) return;
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(outFile().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errFile().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0) _exit(126);
        ::dup2(in, STDIN_FILENO);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        _exit(body());
    }
    ~AppProcess() {
        if (pid_ > 0 && !waited_) {
            ::kill(pid_, SIGKILL);
            wait();
        }
    }
    AppProcess(const AppProcess&) = delete;
    AppProcess& operator=(const AppProcess&) = delete;

    bool started() const { return pid_ > 0; }
    void signal(int sig) const {
        if (pid_ > 0 && !waited_) ::kill(pid_, sig);
    }
    // The exit status, or 128 + the signal that ended it; -1 when it never started.
    int wait() {
        if (pid_ <= 0) return -1;
        if (!waited_) {
            int status = 0;
            while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
            ended(status);
        }
        return code_;
    }
    // Waits until the process has its own handler for `sig` (the game installs them first thing
    // in main; before that the loader is still mapping libraries and no program can catch a
    // signal). False when it ended or did not get there within the timeout.
    bool waitUntilCatching(int sig,
                           std::chrono::milliseconds timeout = std::chrono::seconds(60)) const {
        const auto end = std::chrono::steady_clock::now() + timeout;
        const std::string status = "/proc/" + std::to_string(pid_) + "/status";
        while (std::chrono::steady_clock::now() < end) {
            std::ifstream in(status);
            std::string line;
            bool found = false;
            while (std::getline(in, line)) {
                if (line.rfind("SigCgt:", 0) != 0) continue;
                found = true;
                const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
                if (caught & (1ULL << (sig - 1))) return true;
            }
            if (!found) return false;  // gone
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return false;
    }
    // As wait(), but a child still running after `timeout` is killed and -2 returned.
    int waitFor(std::chrono::milliseconds timeout) {
        if (pid_ <= 0) return -1;
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!waited_ && std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                ended(status);
                return code_;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (waited_) return code_;
        ::kill(pid_, SIGKILL);
        wait();
        return -2;
    }
    // Waits until the child's standard error holds `text` (a log line of the game reaching a
    // point), `times` times. False when it ended or did not get there within the timeout.
    bool waitForErr(const std::string& text,
                    std::chrono::milliseconds timeout = std::chrono::seconds(60),
                    int times = 1) const {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            if (occurrences(err(), text) >= times) return true;
            siginfo_t info{};
            if (waited_ ||
                ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
                info.si_pid != 0)
                return false;  // it ended (its status is left for wait())
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    static int occurrences(const std::string& text, const std::string& part) {
        int n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos;
             at = text.find(part, at + part.size()))
            ++n;
        return n;
    }
    bool killedBy(int sig) const { return waited_ && code_ == 128 + sig; }
    std::string out() const { return readFile(outFile()); }
    std::string err() const { return readFile(errFile()); }

  private:
    // Every run of the executable ends with every thread it started joined (main says which
    // were not).
    void ended(int status) {
        waited_ = true;
        code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        const std::string text = err();
        const std::size_t at = text.find("threads still running at exit");
        if (at == std::string::npos) return;
        const std::size_t line =
            text.rfind('\n', at) == std::string::npos ? 0 : text.rfind('\n', at) + 1;
        ADD_FAILURE() << "the game left threads running: "
                      << text.substr(line, text.find('\n', at) - line);
    }

    std::filesystem::path outFile() const { return folder_ / "stdout.txt"; }
    std::filesystem::path errFile() const { return folder_ / "stderr.txt"; }

    std::filesystem::path folder_;
    pid_t pid_ = -1;
    bool waited_ = false;
    int code_ = -1;
};

}  // namespace kktest
