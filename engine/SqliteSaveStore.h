#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DeferredLog.h"
#include "engine/SaveWriter.h"
#include "platform/Log.h"
#include "platform/SaveStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The player's save: one SQLite file, "<saveDir>/save.sqlite", in WAL mode, each save its
// own committed transaction. A file that is not our save (not SQLite, someone else's
// schema, or failing its integrity check) is moved aside, never deleted, and the game starts
// fresh. When the folder cannot be used the store keeps working in memory, so the session
// carries on; an error says that progress is no longer written. A save that can be read but
// not written (a read-only folder or mount, a full disk) is where that session starts from.
//
// The session reads what it saved at once, from the store's own copy of every value; the file
// is written behind the frame, by a SaveWriter that owns the connection: each save (a
// transaction, or a write outside one) is handed over whole and committed whole, in order.
// Saves that come quickly (within kCoalesceSeconds of play of the last hand-over) wait and go
// over together, in one commit. A killed process so loses at most the saves not yet committed,
// never a part of one: the file always holds one moment the session really had.
// waitForCommits() (pause, quit, the end of the session) returns once all of it is on disk.
//
// Loading a key as another type than it was saved with gives the default and a warning.
// The one exception is an int loaded as a float, which widens without loss when the float
// holds the value exactly (|v| <= 2^24); a float never narrows to an int, because that would
// silently drop its fraction.
class SqliteSaveStore : public platform::SaveStore {
  public:
    static constexpr const char* kFileName = "save.sqlite";

    // When a fresh save's file is made. Later: a player without a save starts in memory and
    // the file is made by makeFreshFile() (a window makes it once its first picture is up: the
    // file's creation waits for the disk several times). A session killed before then has
    // earned nothing, and the next launch starts fresh again.
    enum class FreshFile { Now, Later };

    static constexpr int kBusyTimeoutMs = 2000;
    // Bytes per page of the file (see configureFile).
    static constexpr int kPageSize = 2048;

    SqliteSaveStore(std::filesystem::path saveDir, platform::Log& log,
                    int busyTimeoutMs = kBusyTimeoutMs, FreshFile freshFile = FreshFile::Now);
    ~SqliteSaveStore() override;
    SqliteSaveStore(const SqliteSaveStore&) = delete;
    SqliteSaveStore& operator=(const SqliteSaveStore&) = delete;

    // Play time a save waits at most for the saves after it, so that they commit together.
    static constexpr double kCoalesceSeconds = 2.0;

    // false: commits no longer wait for the disk (synchronous=OFF). A crash of the process
    // still loses nothing committed; a power cut may. For saves nobody keeps, such as a
    // simulation's.
    void setFlushing(bool flush);

    // The session's play time goes on (the engine calls it every frame): saves that waited for
    // company long enough are handed over to be written.
    void advance(double seconds);
    void setCoalesceSeconds(double seconds) { coalesceSeconds_ = seconds; }
    // Hands over every save made so far and returns once all of them are committed (or the
    // store moved to memory), with the writer's log lines written to the log.
    void waitForCommits();
    // Saves handed over so far (a transaction or a write outside one counts once), and those of
    // them committed to the file. Once the store works in memory (a failing disk) the count
    // stays at the last save the file holds; a fresh file made later counts everything saved
    // before it. The listener hears each commit with the count it reached, on the writer's
    // thread.
    std::uint64_t savesMade() const { return savesMade_; }
    std::uint64_t savesCommitted() const { return savesCommitted_.load(); }
    // False once the store works in memory, as far as the commits so far tell (without waiting
    // for those still on their way, unlike isPersistent()).
    bool writesToFile() const { return persistent_.load(); }
    void onCommitted(std::function<void(std::uint64_t)> listener);

    void saveInt(std::string_view key, int value) override;
    void saveFloat(std::string_view key, float value) override;
    void saveBool(std::string_view key, bool value) override;
    void saveString(std::string_view key, std::string_view value) override;
    void saveRecord(std::string_view key, const nlohmann::json& record) override;
    void saveRecordText(std::string_view key, std::string_view text) override;

    int loadInt(std::string_view key, int defaultValue) override;
    std::optional<int> loadReadableInt(std::string_view key) override;
    float loadFloat(std::string_view key, float defaultValue) override;
    bool loadBool(std::string_view key, bool defaultValue) override;
    std::string loadString(std::string_view key, std::string_view defaultValue) override;
    std::optional<nlohmann::json> loadRecord(std::string_view key) override;

    bool keyExists(std::string_view key) override;
    void deleteKey(std::string_view key) override;
    void deleteFile() override;
    void beginTransaction() override;
    void commitTransaction() override;
    void holdWritesUntilRestart() override { writesHeld_ = true; }
    // Makes the file of a fresh save started with FreshFile::Later, with everything saved so
    // far; nothing otherwise. Call it between frames (outside a transaction).
    void makeFreshFile();
    bool freshFilePending() const { return freshFilePending_; }
    bool writesHeld() const override { return writesHeld_; }

    const std::filesystem::path& filePath() const { return file_; }
    // Every key with its value, by key: numbers, booleans, texts, and records as JSON (a record
    // that is not valid JSON as its text). For dumps and tests.
    nlohmann::json entries();
    // False while the store works in memory only (after the saves so far were committed).
    bool isPersistent();

    // The stored type of a value, as kept in the file.
    enum class Kind { Int = 1, Float = 2, Bool = 3, String = 4, Record = 5 };

  private:
    struct Found {
        Kind kind;
        int columnType;  // SQLite's storage class of the value
        long long integer;
        double real;
        std::string text;
    };
    template <class Step>
    void write(std::string_view key, Step&& step);
    // A save of one key: its new value, or none when it is deleted.
    struct Change {
        std::string key;
        std::optional<Found> value;
    };
    using Batch = std::vector<Change>;

    const Found* find(std::string_view key) const;
    void change(std::string_view key, std::optional<Found> value);
    void handOver(Batch batch);
    void sendWaiting(bool wakeWriter = true);
    void deliverLog() { writerLog_.deliverTo(log_); }
    void loadValues();

    // ---- on the writer: the connection and its transaction ----
    void commitQueued();
    void reportCommitted();  // the count, once the saves applied so far are in the file
    void apply(const Change& c);
    // The batch's values in one statement (committed alone, whole or not at all); false when
    // it takes the transaction instead (a delete in it, or too many values for one statement).
    bool writeTogether(const Batch& batch);
    static void bindValue(sqlite3_stmt* st, int at, const Found& v);
    void openTransaction();
    void closeTransaction();
    void doMakeFreshFile();
    void doDeleteFile();
    // Names the key, what it holds (its saved type and the value as stored: a number, text, a
    // blob, null), what was expected and the value used instead.
    void warnKind(std::string_view key, const Found& found, const std::string& expected,
                  const std::string& used);
    // The key's value as an int; nullopt, warned with `instead` as what is used, when it is
    // absent or not an int.
    std::optional<int> readInt(std::string_view key, const std::string& instead);

    void open();
    bool startFreshInMemory();  // false: there is a save (or a log of one), or no memory
    bool openFile(std::string& whyNot);
    bool openSnapshot();  // the file read-only, as it is; false when it cannot be read
    enum class Verdict { Ours, Fresh, Foreign, Unavailable };
    Verdict verify(std::string& reason);
    bool moveAside(const std::string& reason);
    void openInMemory(const std::string& reason);  // keeps what the open file holds, if any
    bool configureFile();
    void usePageSize();
    bool createSchema();
    bool prepareStatements();
    void finalizeStatements();
    void closeConnection();
    std::string lastError() const;
    // Inside a transaction each change is remembered until it commits, so a session moved to
    // memory by a failing write or commit still holds the whole transaction.
    void remember(const Change& c);
    void redoTransaction();

    std::filesystem::path dir_;
    std::filesystem::path file_;
    platform::Log& log_;
    int busyTimeoutMs_;

    // ---- the session's side (the game's thread) ----
    std::map<std::string, Found, std::less<>> values_;  // what the session reads
    Batch transaction_;                                 // the open transaction's changes
    int transactionDepth_ = 0;
    std::vector<Batch> waiting_;  // saves waiting for company before they are handed over
    double sinceHandOver_ = 1e9;  // play time since saves were last handed over
    double coalesceSeconds_ = kCoalesceSeconds;
    std::uint64_t savesMade_ = 0;
    bool writesHeld_ = false;
    bool freshFilePending_ = false;

    // ---- between the two ----
    std::mutex queueMutex_;
    std::vector<Batch> queued_;  // handed over, not yet taken by the writer
    std::uint64_t queuedThrough_ = 0;
    bool commitPosted_ = false;
    std::atomic<std::uint64_t> savesCommitted_{0};
    std::function<void(std::uint64_t)> committedListener_;
    DeferredLog writerLog_;

    // ---- the writer's side (the connection) ----
    platform::Log& wlog_;  // the writer's log lines wait for the game's thread
    sqlite3* db_ = nullptr;
    bool flushing_ = true;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* update_ = nullptr;  // the same for a key already there
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    // Prepared once: every player action is a transaction of its own.
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    // The upsert of n values in one statement, by n, prepared at its first use.
    std::array<sqlite3_stmt*, 17> upsertRows_{};
    bool transactionOpen_ = false;      // BEGIN went through on the current connection
    std::vector<Change> uncommitted_;   // the open transaction's changes
    std::uint64_t appliedThrough_ = 0;  // saves applied to the connection, file or memory
    std::atomic<bool> persistent_{false};

    SaveWriter writer_;  // last: its thread starts once everything it uses is there
};

}  // namespace engine
