#pragma once

// A hung test explains itself long before ctest's own limit: a watchdog process hears from the
// test process as each test starts and ends, and when one runs past its limit it prints the
// stacks of every thread of the test process and of its children (through gdb, or the system's
// thread list without it), then kills them, so the run fails at once with the reason in its log.
// The watchdog is forked before the test process starts any thread and leaves it at once (its
// parent is the system's, not the test's), so no test that waits for its own children meets it.
//     KK_TEST_WATCHDOG_SECONDS  a test's limit (default 240; 0: no watchdog)

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace kktest {

class TestWatchdog : public testing::EmptyTestEventListener {
  public:
    // Starts the watchdog; call first thing in main. Without it (no limit, or no process could
    // be made) the listener does nothing.
    static void start() {
        const char* limitText = std::getenv("KK_TEST_WATCHDOG_SECONDS");
        const long limit = limitText && *limitText ? std::strtol(limitText, nullptr, 10) : 240;
        if (limit <= 0) return;
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        const pid_t test = ::getpid();
        const pid_t middle = ::fork();
        if (middle < 0) {
            ::close(fds[0]);
            ::close(fds[1]);
            return;
        }
        if (middle == 0) {
            ::close(fds[1]);
            if (::fork() == 0) watch(fds[0], test, limit);
            _exit(0);
        }
        ::close(fds[0]);
        while (::waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
        }
        // Where the system lets only a parent trace a process, the watchdog is no parent.
        ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
        fd_ = fds[1];
    }

    void OnTestStart(const testing::TestInfo& info) override {
        tell("start " + std::string(info.test_suite_name()) + "." + info.name() + "\n");
    }
    void OnTestEnd(const testing::TestInfo&) override { tell("end\n"); }

  private:
    static inline int fd_ = -1;

    static void tell(const std::string& line) {
        if (fd_ < 0) return;
        // One short write: the watchdog reads it whole.
        if (::write(fd_, line.data(), line.size()) < 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

    static double now() {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
    }

    [[noreturn]] static void watch(int fd, pid_t test, long limit) {
        std::string pending, running;
        double deadline = 0.0;
        for (;;) {
            pollfd p{fd, POLLIN, 0};
            const int ready = ::poll(&p, 1, 1000);
            if (ready > 0) {
                char buf[512];
                const ssize_t n = ::read(fd, buf, sizeof buf);
                if (n <= 0) _exit(0);  // the test process has ended
                pending.append(buf, static_cast<std::size_t>(n));
                for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
                    const std::string line = pending.substr(0, end);
                    pending.erase(0, end + 1);
                    if (line.rfind("start ", 0) == 0) {
                        running = line.substr(6);
                        deadline = now() + static_cast<double>(limit);
                    } else {
                        running.clear();
                    }
                }
            }
            if (::kill(test, 0) != 0 && errno == ESRCH) _exit(0);
            if (!running.empty() && now() > deadline) {
                dumpAndKill(test, running, limit);
                _exit(0);
            }
        }
    }

    // The test process and every process below it, parents first.
    static std::vector<pid_t> tree(pid_t root) {
        std::vector<std::pair<pid_t, pid_t>> all;  // pid, parent
        if (DIR* proc = ::opendir("/proc")) {
            while (dirent* e = ::readdir(proc)) {
                const pid_t pid = static_cast<pid_t>(std::atoi(e->d_name));
                if (pid <= 0) continue;
                const std::string stat = readText("/proc/" + std::to_string(pid) + "/stat");
                const std::size_t close = stat.rfind(')');
                if (close == std::string::npos) continue;
                char state = 0;
                int parent = 0;
                if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &parent) == 2)
                    all.emplace_back(pid, static_cast<pid_t>(parent));
            }
            ::closedir(proc);
        }
        std::vector<pid_t> found{root};
        for (std::size_t i = 0; i < found.size(); ++i)
            for (const auto& [pid, parent] : all)
                if (parent == found[i]) found.push_back(pid);
        return found;
    }

    static std::string readText(const std::string& path) {
        std::string text;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return text;
        char buf[4096];
        for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
            text.append(buf, static_cast<std::size_t>(n));
        ::close(fd);
        return text;
    }

    // Runs gdb on `pid` with its output on this standard error; false when gdb could not start.
    static bool gdbStacks(pid_t pid) {
        const std::string target = std::to_string(pid);
        std::vector<std::string> args{"gdb",
                                      "-p",
                                      target,
                                      "-batch",
                                      "-nx",
                                      "-ex",
                                      "set pagination off",
                                      "-ex",
                                      "info threads",
                                      "-ex",
                                      "thread apply all bt"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
        pid_t gdb = 0;
        const int rc = posix_spawnp(&gdb, "gdb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) return false;
        // gdb may itself get stuck on a process in a bad state: two minutes at most.
        const double giveUp = now() + 120.0;
        int status = 0;
        while (::waitpid(gdb, &status, WNOHANG) == 0) {
            if (now() > giveUp) {
                ::kill(gdb, SIGKILL);
                ::waitpid(gdb, &status, 0);
                break;
            }
            ::poll(nullptr, 0, 50);
        }
        return WIFEXITED(status) && WEXITSTATUS(status) != 127;
    }

    // Without gdb: each thread's name, state and where the kernel has it waiting.
    static void threadList(pid_t pid) {
        const std::string task = "/proc/" + std::to_string(pid) + "/task";
        DIR* dir = ::opendir(task.c_str());
        if (!dir) return;
        while (dirent* e = ::readdir(dir)) {
            if (e->d_name[0] == '.') continue;
            const std::string base = task + "/" + e->d_name;
            std::string comm = readText(base + "/comm");
            if (!comm.empty() && comm.back() == '\n') comm.pop_back();
            std::fprintf(stderr, "  thread %s (%s): waiting in %s; %s", e->d_name, comm.c_str(),
                         readText(base + "/wchan").c_str(), readText(base + "/stat").c_str());
        }
        ::closedir(dir);
    }

    static void dumpAndKill(pid_t test, const std::string& running, long limit) {
        const std::vector<pid_t> processes = tree(test);
        std::fprintf(stderr,
                     "\n*** test watchdog: %s is still running after %ld s (its limit, "
                     "KK_TEST_WATCHDOG_SECONDS); the stacks of its %zu process(es) follow, then "
                     "they are killed.\n",
                     running.c_str(), limit, processes.size());
        for (const pid_t pid : processes) {
            std::string cmdline = readText("/proc/" + std::to_string(pid) + "/cmdline");
            for (char& c : cmdline)
                if (c == '\0') c = ' ';
            std::fprintf(stderr, "\n*** process %d: %s\n", static_cast<int>(pid), cmdline.c_str());
            if (!gdbStacks(pid)) {
                std::fprintf(stderr, "(gdb did not run; the system's view of its threads)\n");
                threadList(pid);
            }
        }
        for (auto it = processes.rbegin(); it != processes.rend(); ++it) ::kill(*it, SIGKILL);
        std::fprintf(stderr, "*** test watchdog: %s killed.\n", running.c_str());
    }
};

}  // namespace kktest
