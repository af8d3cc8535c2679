#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

    SqliteSaveStore(std::filesystem::path saveDir, platform::Log& log,
                    int busyTimeoutMs = kBusyTimeoutMs, FreshFile freshFile = FreshFile::Now);
    ~SqliteSaveStore() override;
    SqliteSaveStore(const SqliteSaveStore&) = delete;
    SqliteSaveStore& operator=(const SqliteSaveStore&) = delete;

    // false: commits no longer wait for the disk (synchronous=OFF). A crash of the process
    // still loses nothing committed; a power cut may. For saves nobody keeps, such as a
    // simulation's.
    void setFlushing(bool flush);

    void saveInt(std::string_view key, int value) override;
    void saveFloat(std::string_view key, float value) override;
    void saveBool(std::string_view key, bool value) override;
    void saveString(std::string_view key, std::string_view value) override;
    void saveRecord(std::string_view key, const nlohmann::json& record) override;
    void saveRecordText(std::string_view key, std::string_view text) override;

    int loadInt(std::string_view key, int defaultValue) override;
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
    // False while the store works in memory only.
    bool isPersistent() const { return persistent_; }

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
    template <class Bind>
    void upsert(std::string_view key, Kind kind, Bind&& bindValue);
    std::optional<Found> find(std::string_view key);
    // Names the key, what it holds (its saved type and the value as stored: a number, text, a
    // blob, null), what was expected and the value used instead.
    void warnKind(std::string_view key, const Found& found, const std::string& expected,
                  const std::string& used);

    void open();
    bool startFreshInMemory();  // false: there is a save (or a log of one), or no memory
    bool openFile(std::string& whyNot);
    bool openSnapshot();  // the file read-only, as it is; false when it cannot be read
    enum class Verdict { Ours, Fresh, Foreign, Unavailable };
    Verdict verify(std::string& reason);
    bool moveAside(const std::string& reason);
    void openInMemory(const std::string& reason);  // keeps what the open file holds, if any
    bool configureFile();
    bool createSchema();
    bool prepareStatements();
    void closeConnection();
    std::string lastError() const;
    // Inside a transaction each change is remembered until it commits, so a session moved to
    // memory by a failing write or commit still holds the whole transaction.
    void remember(std::function<void()> redo);
    void redoTransaction();

    std::filesystem::path dir_;
    std::filesystem::path file_;
    platform::Log& log_;
    int busyTimeoutMs_;
    sqlite3* db_ = nullptr;
    bool flushing_ = true;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* update_ = nullptr;  // the same for a key already there
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    // Prepared once: every player action is a transaction of its own.
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    int transactionDepth_ = 0;
    bool transactionOpen_ = false;  // BEGIN went through on the current connection
    std::vector<std::function<void()>> uncommitted_;  // the open transaction's changes
    bool persistent_ = false;
    bool writesHeld_ = false;
    bool freshFilePending_ = false;
};

}  // namespace engine
