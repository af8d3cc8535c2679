#pragma once

// Plays the game with its autoplay in a child process on a save folder and kills it with
// SIGKILL after a chosen number of committed saves. The child reports each save on a pipe as it
// begins and once the store returned (committed), so the parent knows what the file must hold
// after the kill:
//     kktest::KillHarness harness(saveDir);
//     kktest::KillHarness::Run run = harness.killAfter(seed, 120);
//     harness.check(kktest::SaveFile::read(saveDir / "save.sqlite"));   // failures, if any
// Relaunches accumulate: a harness remembers every value committed by all its runs.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/headless/GameHost.h"
#include "frontend/headless/HeadlessRun.h"
#include "frontend/headless/LaunchOptions.h"
#include "platform/Platform.h"
#include "platform/SaveStore.h"
#include "support/SaveFile.h"

namespace kktest {

class KillHarness {
  public:
    struct Run {
        int commits = 0;      // saves reported committed before the kill
        bool killed = false;  // SIGKILL ended it (not an exit of its own)
    };

    explicit KillHarness(std::filesystem::path saveDir) : saveDir_(std::move(saveDir)) {}

    Run killAfter(std::uint64_t seed, int commits,
                  std::chrono::milliseconds patience = std::chrono::seconds(20)) {
        int fds[2];
        if (::pipe(fds) != 0) return {};
        std::cout.flush();
        std::cerr.flush();
        const pid_t child = ::fork();
        if (child < 0) return {};
        if (child == 0) {
            ::close(fds[0]);
            playUntilKilled(seed, fds[1]);
        }
        ::close(fds[1]);
        Run run;
        std::string pending;
        const auto giveUp = std::chrono::steady_clock::now() + patience;
        // Read until enough saves were committed (or patience ran out), then kill at once.
        while (run.commits < commits && std::chrono::steady_clock::now() < giveUp) {
            pollfd p{fds[0], POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            char buf[4096];
            const ssize_t n = ::read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            pending.append(buf, static_cast<std::size_t>(n));
            run.commits += consumeLines(pending);
        }
        ::kill(child, SIGKILL);
        // What the child reported before the signal landed counts too.
        char buf[4096];
        ssize_t n = 0;
        while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
            pending.append(buf, static_cast<std::size_t>(n));
        run.commits += consumeLines(pending);
        ::close(fds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        return run;
    }

    // Every committed value the file does not hold, one line each (empty: all held). A save
    // that had begun but not returned when the kill landed may read as before or after.
    std::vector<std::string> check(const SaveFile& file) const {
        std::vector<std::string> problems;
        if (!file.sound()) problems.push_back("integrity check: " + file.integrity);
        for (const auto& [key, value] : committed_) {
            const std::optional<nlohmann::json> found = file.value(key);
            const bool ok = found ? same(*found, value) : value.is_null();
            const bool inFlightOk =
                inFlight_ && inFlight_->first == key &&
                (found ? same(*found, inFlight_->second) : inFlight_->second.is_null());
            if (!ok && !inFlightOk)
                problems.push_back(key + ": committed " + value.dump() + ", file holds " +
                                   (found ? found->dump() : std::string("nothing")));
        }
        return problems;
    }
    std::size_t committedKeys() const { return committed_.size(); }

  private:
    // Passes everything to the engine's store and reports each write around the call.
    class ReportingStore : public platform::SaveStore {
      public:
        ReportingStore(platform::SaveStore& inner, int fd) : inner_(inner), fd_(fd) {}
        void saveInt(std::string_view k, int v) override {
            write(k, v, [&] { inner_.saveInt(k, v); });
        }
        void saveFloat(std::string_view k, float v) override {
            write(k, std::isnan(v) ? nlohmann::json() : nlohmann::json(v),
                  [&] { inner_.saveFloat(k, v); });
        }
        void saveBool(std::string_view k, bool v) override {
            write(k, v, [&] { inner_.saveBool(k, v); });
        }
        void saveString(std::string_view k, std::string_view v) override {
            write(k, std::string(v), [&] { inner_.saveString(k, v); });
        }
        void saveRecord(std::string_view k, const nlohmann::json& v) override {
            write(k, v, [&] { inner_.saveRecord(k, v); });
        }
        int loadInt(std::string_view k, int d) override { return inner_.loadInt(k, d); }
        float loadFloat(std::string_view k, float d) override { return inner_.loadFloat(k, d); }
        bool loadBool(std::string_view k, bool d) override { return inner_.loadBool(k, d); }
        std::string loadString(std::string_view k, std::string_view d) override {
            return inner_.loadString(k, d);
        }
        std::optional<nlohmann::json> loadRecord(std::string_view k) override {
            return inner_.loadRecord(k);
        }
        bool keyExists(std::string_view k) override { return inner_.keyExists(k); }
        void deleteKey(std::string_view k) override {
            write(k, nullptr, [&] { inner_.deleteKey(k); });
        }
        void holdWritesUntilRestart() override { inner_.holdWritesUntilRestart(); }
        bool writesHeld() const override { return inner_.writesHeld(); }
        void deleteFile() override {
            write("", "deleteFile", [&] { inner_.deleteFile(); });
        }

      private:
        template <class Do>
        void write(std::string_view key, const nlohmann::json& value, Do&& act) {
            send(nlohmann::json{{"begin", key}, {"value", value}});
            act();
            send(nlohmann::json{{"done", key}});
        }
        void send(const nlohmann::json& line) {
            const std::string text =
                line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
            if (::write(fd_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
                _exit(4);
        }
        platform::SaveStore& inner_;
        int fd_;
    };

    [[noreturn]] void playUntilKilled(std::uint64_t seed, int fd) {
        const int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, STDOUT_FILENO);
        ::dup2(devNull, STDERR_FILENO);
        LaunchOptions options;
        options.headless = true;
        options.autoplay = true;
        options.quiet = true;
        options.seed = seed;
        options.seedGiven = true;
        options.saveDir = saveDir_;
        options.contentDir = KK_SOURCE_CONTENT_DIR;
        GameHost host(options);
        ReportingStore reporting(*platform::services().saveStore, fd);
        platform::services().saveStore = &reporting;
        if (host.boot()) {
            std::ostringstream out, err;
            HeadlessRun::run(options, host, std::nullopt, out, err);
        }
        _exit(5);  // it should have been killed before running out of play
    }

    // Applies the complete lines of `text` and keeps the rest; the number of committed saves.
    int consumeLines(std::string& text) {
        int commits = 0;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos;
             start = end + 1) {
            const nlohmann::json line =
                nlohmann::json::parse(text.substr(start, end - start), nullptr, false);
            if (line.contains("begin")) {
                inFlight_ = {line["begin"].get<std::string>(), line["value"]};
            } else if (line.contains("done") && inFlight_) {
                if (inFlight_->second == "deleteFile" && inFlight_->first.empty())
                    committed_.clear();
                else
                    committed_[inFlight_->first] = inFlight_->second;
                inFlight_.reset();
                ++commits;
            }
        }
        text.erase(0, start);
        return commits;
    }

    // A value as the file keeps it against the value as it was saved: bools are 0 and 1, and
    // floats are kept as doubles of the float.
    static bool same(const nlohmann::json& inFile, const nlohmann::json& saved) {
        if (saved.is_boolean())
            return inFile.is_number_integer() &&
                   (inFile.get<long long>() != 0) == saved.get<bool>();
        if (saved.is_number() && inFile.is_number())
            return inFile.get<double>() == saved.get<double>();
        return inFile == saved;
    }

    std::filesystem::path saveDir_;
    std::map<std::string, nlohmann::json> committed_;  // null: deleted
    std::optional<std::pair<std::string, nlohmann::json>> inFlight_;
};

}  // namespace kktest
