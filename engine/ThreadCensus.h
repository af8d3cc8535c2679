#pragma once

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace engine {

// The threads of this process, as the system lists them. The game joins every thread it starts
// before main returns (and a test before it ends): a thread still running while the process
// exits races the sanitizers' leak check, which stops every thread to scan their stacks.
// Threads the game starts carry a name beginning "kk-" (name()), so a report can tell them from
// the system libraries' own. Header only: the test main of every suite uses it.
class ThreadCensus {
  public:
    // The other threads of the process, each as "name (id)". A thread that was just joined can
    // take a moment to leave the system's list: the census waits up to `patience` for the list
    // to empty before it answers.
    static std::vector<std::string> others(
        std::chrono::milliseconds patience = std::chrono::milliseconds(2000)) {
        const auto giveUp = std::chrono::steady_clock::now() + patience;
        std::vector<std::string> found = list();
        while (!found.empty() && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            found = list();
        }
        return found;
    }
    // Names the calling thread (the system keeps 15 characters).
    static void name(const char* name) { ::pthread_setname_np(::pthread_self(), name); }

  private:
    static std::vector<std::string> list() {
        const std::string self = std::to_string(::syscall(SYS_gettid));
        std::vector<std::string> found;
        std::error_code ec;
        for (std::filesystem::directory_iterator it("/proc/self/task", ec), end; !ec && it != end;
             it.increment(ec)) {
            const std::string id = it->path().filename().string();
            if (id == self) continue;
            std::ifstream comm(it->path() / "comm");
            std::string name;
            // A thread that ended while the folder was read has no name left: it is gone.
            if (!std::getline(comm, name)) continue;
            found.push_back(name + " (" + id + ")");
        }
        return found;
    }
};

}  // namespace engine
