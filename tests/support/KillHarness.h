#pragma once

// Plays the game with its autoplay in a child process on a save folder and kills it with
// SIGKILL after a chosen number of committed saves. A save is what the store hands over whole:
// a transaction (a decided action, a saving moment) or a write outside one. The child reports
// each write, each save as it is handed over (with the store's count of saves), and each
// commit of the store's writer (the count it reached), so the parent knows what the file must
// hold after the kill: everything committed, then whole saves handed over after it, in order,
// or none of them:
//     kktest::KillHarness harness(saveDir);
//     kktest::KillHarness::Run run = harness.killAfter(seed, 120);
//     harness.check(kktest::SaveFile::read(saveDir / "save.sqlite"));   // failures, if any
// Relaunches accumulate: a harness remembers every value committed by all its runs.

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/SqliteSaveStore.h"
#include "frontend/headless/GameHost.h"
#include "frontend/headless/HeadlessRun.h"
#include "frontend/headless/LaunchOptions.h"
#include "platform/Platform.h"
#include "support/AppProcess.h"
#include "support/ForwardingSaveStore.h"
#include "support/GameLaunch.h"
#include "support/SaveFile.h"
#include "support/TempDir.h"

namespace kktest {

class KillHarness {
  public:
    struct Run {
        int commits = 0;      // saves reported committed before the kill
        bool killed = false;  // SIGKILL ended it (not an exit of its own)
    };

    // `frames` bounds every run (0: it plays until it is killed).
    explicit KillHarness(std::filesystem::path saveDir, long long frames = 0)
        : saveDir_(std::move(saveDir)), frames_(frames) {}

    // The kill lands as soon as `commits` saves were committed, or, `inFlight`, once a save was
    // handed over after them and is still on its way (it may or may not reach the file).
    Run killAfter(std::uint64_t seed, int commits,
                  std::chrono::milliseconds patience = std::chrono::seconds(20),
                  bool inFlight = false) {
        settleInFlight();
        int fds[2];
        if (::pipe(fds) != 0) return {};
        AppProcess child(output_.path(), [&]() -> int {
            ::close(fds[0]);
            playUntilKilled(seed, fds[1]);
        });
        ::close(fds[1]);
        Run run;
        if (!child.started()) {
            ::close(fds[0]);
            return run;
        }
        std::string pending;
        const auto giveUp = std::chrono::steady_clock::now() + patience;
        // Read until enough saves were committed (or patience ran out), then kill at once.
        while ((run.commits < commits || (inFlight && pending_.empty())) &&
               std::chrono::steady_clock::now() < giveUp) {
            pollfd p{fds[0], POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            char buf[4096];
            const ssize_t n = ::read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            pending.append(buf, static_cast<std::size_t>(n));
            run.commits += consumeLines(pending);
        }
        child.signal(SIGKILL);
        // What the child reported before the signal landed counts too.
        char buf[4096];
        ssize_t n = 0;
        while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
            pending.append(buf, static_cast<std::size_t>(n));
        run.commits += consumeLines(pending);
        ::close(fds[0]);
        child.wait();
        run.killed = child.killedBy(SIGKILL);
        // Writes of a save that was never handed over were never on disk.
        unit_.clear();
        return run;
    }

    // Every committed value the file does not hold, one line each (empty: all held). Saves
    // handed over but not known committed when the kill landed may be in the file, whole and
    // in order (the first n of them), never in part.
    std::vector<std::string> check(const SaveFile& file) const {
        if (!file.sound()) return {"integrity check: " + file.integrity};
        const std::vector<std::string> before = differences(file, committed_);
        if (before.empty() || pending_.empty()) return before;
        if (heldSaves(file)) return {};
        std::vector<std::string> problems = before;
        problems.push_back("nor does it hold the first " + std::to_string(pending_.size()) +
                           " saves on their way whole, nor any first of them");
        return problems;
    }
    std::size_t committedKeys() const { return committed_.size(); }

  private:
    struct Write {
        std::string key;
        nlohmann::json value;  // null: deleted
        bool wholeFile = false;
    };
    struct Save {
        std::uint64_t number = 0;  // the store's count once it was handed over
        std::vector<Write> writes;
    };

    // How many of the saves on their way the file holds (0 when it holds none of them, or
    // something else than a first few of them whole).
    std::optional<std::size_t> heldSaves(const SaveFile& file) const {
        std::map<std::string, nlohmann::json> state = committed_;
        for (std::size_t n = 0;; ++n) {
            if (differences(file, state).empty()) return n;
            if (n == pending_.size()) return std::nullopt;
            apply(pending_[n].writes, state);
        }
    }

    // Reports every write and save of the engine's store on the pipe, and its writer's commits.
    class ReportingStore : public ForwardingSaveStore {
      public:
        ReportingStore(engine::SqliteSaveStore& inner, int fd)
            : ForwardingSaveStore(inner), store_(inner), fd_(fd) {
            inner.onCommitted([this](std::uint64_t through) { send({{"committed", through}}); });
        }
        ~ReportingStore() override { store_.onCommitted(nullptr); }

      protected:
        void writing(std::string_view key, const char* kind, const nlohmann::json& value) override {
            const std::string what = kind;
            nlohmann::json line{{"write", key}, {"value", value}};
            if (what == "deleteKey") line["value"] = nullptr;
            if (what == "deleteFile") line["wholeFile"] = true;
            if (value.is_number_float() && std::isnan(value.get<double>())) line["value"] = nullptr;
            send(line);
        }
        void wrote() override {
            if (!inTransaction()) handedOver();
        }
        void committed(bool outermost) override {
            if (outermost) handedOver();
        }

      private:
        // The writes since the last report are one save when the store counted one (none, when
        // it dropped them).
        void handedOver() {
            const std::uint64_t made = store_.savesMade();
            send({{"save", made}, {"made", made != lastMade_}});
            lastMade_ = made;
        }
        void send(const nlohmann::json& line) {
            const std::string text =
                line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
            std::lock_guard lock(mutex_);  // the writer's thread reports its commits too
            if (::write(fd_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
                _exit(4);
        }
        engine::SqliteSaveStore& store_;
        int fd_;
        std::uint64_t lastMade_ = 0;
        std::mutex mutex_;
    };

    [[noreturn]] void playUntilKilled(std::uint64_t seed, int fd) {
        LaunchOptions options = gameLaunch(saveDir_, seed);
        options.headless = true;
        options.autoplay = true;
        if (frames_ > 0) options.frames = frames_;
        GameHost host(options);
        ReportingStore reporting(host.engine().local().saveStore(), fd);
        platform::services().saveStore = &reporting;
        if (host.boot()) {
            std::ostringstream out, err;
            HeadlessRun::run(options, host, std::nullopt, out, err);
        }
        _exit(5);  // the run ended before the kill
    }

    // The saves on their way when the last kill landed: the file says how many of them it
    // holds.
    void settleInFlight() {
        if (pending_.empty()) return;
        const std::optional<std::size_t> held = heldSaves(SaveFile::read(saveDir_ / "save.sqlite"));
        for (std::size_t n = 0; n < held.value_or(0); ++n) apply(pending_[n].writes, committed_);
        pending_.clear();
    }

    // Applies the complete lines of `text` and keeps the rest; the number of saves committed.
    int consumeLines(std::string& text) {
        int commits = 0;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos;
             start = end + 1) {
            const nlohmann::json line =
                nlohmann::json::parse(text.substr(start, end - start), nullptr, false);
            if (line.contains("write")) {
                unit_.push_back(Write{line["write"].get<std::string>(), line["value"],
                                      line.value("wholeFile", false)});
            } else if (line.contains("save")) {
                if (line.value("made", false)) {
                    pending_.push_back(Save{line["save"].get<std::uint64_t>(), std::move(unit_)});
                } else if (!unit_.empty() && unit_.front().wholeFile) {
                    // The file was deleted once everything before was committed.
                    pending_.clear();
                    committed_.clear();
                }
                unit_.clear();
            } else if (line.contains("committed")) {
                const auto through = line["committed"].get<std::uint64_t>();
                while (!pending_.empty() && pending_.front().number <= through) {
                    if (!pending_.front().writes.empty()) ++commits;
                    apply(pending_.front().writes, committed_);
                    pending_.pop_front();
                }
            }
        }
        text.erase(0, start);
        return commits;
    }

    static void apply(const std::vector<Write>& writes, std::map<std::string, nlohmann::json>& to) {
        for (const Write& w : writes) {
            if (w.wholeFile)
                to.clear();
            else
                to[w.key] = w.value;
        }
    }

    static std::vector<std::string> differences(const SaveFile& file,
                                                const std::map<std::string, nlohmann::json>& want) {
        std::vector<std::string> problems;
        for (const auto& [key, value] : want) {
            const std::optional<nlohmann::json> found = file.value(key);
            if (found ? same(*found, value) : value.is_null()) continue;
            problems.push_back(key + ": committed " + value.dump() + ", file holds " +
                               (found ? found->dump() : std::string("nothing")));
        }
        return problems;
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
    long long frames_ = 0;
    TempDir output_;                                   // the children's standard output and error
    std::map<std::string, nlohmann::json> committed_;  // null: deleted
    std::vector<Write> unit_;                          // writes of the save being made
    std::deque<Save> pending_;                         // handed over, not known committed
};

}  // namespace kktest
