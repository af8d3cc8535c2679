#include "engine/SqliteSaveStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <system_error>
#include <vector>

#include "engine/Utf8.h"

namespace engine {

namespace fs = std::filesystem;
using platform::LogLevel;

namespace {

// Marks a file as this game's save ("KKSV" in the database header), so someone else's
// SQLite file is never taken for ours.
constexpr int kApplicationId = 0x4B4B5356;
constexpr int kSchemaVersion = 1;

// The companions SQLite keeps beside the database. They travel with it when it is moved
// aside: the write-ahead log holds the latest saves, and SQLite silently drops a log that
// has no database beside it.
constexpr const char* kCompanions[] = {"-wal", "-journal", "-shm"};

constexpr const char* kInUse = "it is in use by another process";

// A path as the file name of an SQLite URI.
std::string uriPath(const fs::path& p) {
    std::string out;
    for (const char c : p.string()) {
        if (c == '%' || c == '?' || c == '#') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

const char* kindName(SqliteSaveStore::Kind kind) {
    switch (kind) {
        case SqliteSaveStore::Kind::Int:
            return "int";
        case SqliteSaveStore::Kind::Float:
            return "float";
        case SqliteSaveStore::Kind::Bool:
            return "bool";
        case SqliteSaveStore::Kind::String:
            return "string";
        case SqliteSaveStore::Kind::Record:
            return "record";
    }
    return "value of unknown type";
}

// A type number the game never writes: the row was damaged or written by something else. Its
// value is still the player's when it reads as what the game asks for.
bool knownKind(SqliteSaveStore::Kind kind) {
    return kind >= SqliteSaveStore::Kind::Int && kind <= SqliteSaveStore::Kind::Record;
}

std::string asFound(const std::string& value) {
    return value + " as found";
}

std::string withArticle(const char* noun) {
    const char c = noun[0];
    return std::string(c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' ? "an " : "a ") +
           noun;
}

// A saved number as a warning shows it: enough digits to tell it, no trailing zeros.
std::string shortNumber(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

std::string quoted(const fs::path& p) {
    return "\"" + p.string() + "\"";
}

fs::path withSuffix(const fs::path& p, const std::string& suffix) {
    fs::path out = p;
    out += suffix;
    return out;
}

// Makes renames and a new file's directory entry durable, not only the file's bytes.
void syncDirectory(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

bool present(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// A single-value query; nullopt on an error (sqlite3_errcode tells which).
std::optional<long long> queryInt(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return std::nullopt;
    std::optional<long long> out;
    if (sqlite3_step(st) == SQLITE_ROW) out = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return out;
}

}  // namespace

SqliteSaveStore::SqliteSaveStore(fs::path saveDir, platform::Log& log, int busyTimeoutMs,
                                 FreshFile freshFile)
    : dir_(std::move(saveDir)),
      file_(dir_ / kFileName),
      log_(log),
      busyTimeoutMs_(busyTimeoutMs),
      wlog_(writerLog_) {
    // Opened here, before the first save is handed over: what the session starts from is read
    // at once.
    if (freshFile != FreshFile::Later || !startFreshInMemory()) open();
    loadValues();
    deliverLog();
}

void SqliteSaveStore::loadValues() {
    values_.clear();
    sqlite3_stmt* rows = nullptr;
    if (db_ && sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM save_values", -1, &rows,
                                  nullptr) == SQLITE_OK) {
        while (sqlite3_step(rows) == SQLITE_ROW) {
            const auto* k = static_cast<const char*>(sqlite3_column_blob(rows, 0));
            std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(rows, 0)));
            Found f{static_cast<Kind>(sqlite3_column_int(rows, 1)),
                    sqlite3_column_type(rows, 2),
                    sqlite3_column_int64(rows, 2),
                    sqlite3_column_double(rows, 2),
                    {}};
            if (f.columnType == SQLITE_TEXT || f.columnType == SQLITE_BLOB) {
                const auto* p = static_cast<const char*>(sqlite3_column_blob(rows, 2));
                f.text.assign(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(rows, 2)));
            }
            values_.insert_or_assign(std::move(key), std::move(f));
        }
    }
    sqlite3_finalize(rows);
}

bool SqliteSaveStore::startFreshInMemory() {
    // Only with nothing there at all: a save, or a log left of one, is opened (or moved aside)
    // now, as ever.
    for (const char* suffix : {"", "-wal", "-journal"})
        if (present(withSuffix(file_, suffix))) return false;
    if (sqlite3_open_v2(":memory:", &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK ||
        !createSchema() || !prepareStatements()) {
        closeConnection();
        return false;
    }
    freshFilePending_ = true;
    return true;
}

void SqliteSaveStore::makeFreshFile() {
    if (!freshFilePending_ || transactionDepth_ > 0) return;
    freshFilePending_ = false;
    sendWaiting();
    writer_.post([this] { doMakeFreshFile(); });
}

void SqliteSaveStore::doMakeFreshFile() {
    // The session so far moves over row by row, in one transaction of the file (or of the
    // memory the store falls back to when the folder cannot be used).
    sqlite3* memory = db_;
    finalizeStatements();
    db_ = nullptr;
    open();
    sqlite3_stmt* rows = nullptr;
    if (db_ && upsert_ &&
        sqlite3_prepare_v2(memory, "SELECT key, kind, value FROM save_values", -1, &rows,
                           nullptr) == SQLITE_OK) {
        openTransaction();
        while (sqlite3_step(rows) == SQLITE_ROW) {
            for (int column = 0; column < 3; ++column)
                sqlite3_bind_value(upsert_, column + 1, sqlite3_column_value(rows, column));
            if (sqlite3_step(upsert_) != SQLITE_DONE)
                wlog_.write(LogLevel::Error, "Cannot keep a value of the new save: " + lastError());
            sqlite3_reset(upsert_);
        }
        closeTransaction();
    }
    sqlite3_finalize(rows);
    sqlite3_close_v2(memory);
    reportCommitted();  // what the session saved so far is in the new file now
}

SqliteSaveStore::~SqliteSaveStore() {
    waitForCommits();
    writer_.stop();
    closeConnection();
    deliverLog();
}

// ---- opening ---------------------------------------------------------------------------

void SqliteSaveStore::open() {
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec) {
        openInMemory("the save folder " + quoted(dir_) + " cannot be created: " + ec.message());
        return;
    }
    // A log or journal left without its database still holds saves, and SQLite would drop it
    // silently when the new file opens.
    if (!present(file_) &&
        (present(withSuffix(file_, "-wal")) || present(withSuffix(file_, "-journal"))) &&
        !moveAside("a leftover log of an earlier save, without its database")) {
        openInMemory("a leftover log beside the save cannot be moved away");
        return;
    }
    std::string whyNot;
    if (!openFile(whyNot)) openInMemory(whyNot);
}

bool SqliteSaveStore::openFile(std::string& whyNot) {
    // Two rounds at most: the second one opens the fresh file after a damaged one moved aside.
    for (int round = 0; round < 2; ++round) {
        int rc = sqlite3_open_v2(file_.c_str(), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc != SQLITE_OK) {
            whyNot = quoted(file_) + " cannot be opened: " + lastError();
            closeConnection();
            if (present(file_)) openSnapshot();
            return false;
        }
        sqlite3_busy_timeout(db_, busyTimeoutMs_);

        std::string reason;
        Verdict verdict = verify(reason);
        if (verdict == Verdict::Foreign) {
            closeConnection();
            if (!moveAside(reason)) {
                whyNot = quoted(file_) + " is not a usable save (" + reason +
                         ") and cannot be moved aside";
                return false;
            }
            continue;
        }
        if (verdict == Verdict::Unavailable) {
            whyNot = quoted(file_) + " cannot be used: " + reason;
            closeConnection();
            // A folder or disk that cannot be written still holds the player's save: the
            // session starts from it, in memory (another process's lock is left alone).
            if (reason != kInUse) openSnapshot();
            return false;
        }
        if (sqlite3_db_readonly(db_, "main") == 1) {
            whyNot = quoted(file_) + " is read-only";
            return false;  // the connection stays open so its contents carry over into memory
        }
        if (!configureFile() || (verdict == Verdict::Fresh && !createSchema()) ||
            !prepareStatements()) {
            whyNot = quoted(file_) + " cannot be set up: " + lastError();
            return false;  // the connection stays open so its contents carry over into memory
        }
        if (verdict == Verdict::Fresh) syncDirectory(dir_);
        if (verdict == Verdict::Ours && flushing_) usePageSize();
        persistent_ = true;
        return true;
    }
    whyNot = quoted(file_) + " keeps coming back unusable";
    closeConnection();
    return false;
}

bool SqliteSaveStore::openSnapshot() {
    // Read-only first, which still reads a write-ahead log left beside the file; "immutable"
    // when even that needs a write (no shared-memory file can be made in the folder): then the
    // file is read as it is, and a log beside it waits for a session that can write.
    for (const char* mode : {"mode=ro", "immutable=1"}) {
        const std::string uri = "file:" + uriPath(file_) + "?" + mode;
        std::string reason;
        if (sqlite3_open_v2(uri.c_str(), &db_,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                            nullptr) == SQLITE_OK &&
            verify(reason) == Verdict::Ours)
            return true;  // open, so that its contents carry over into memory
        closeConnection();
    }
    return false;
}

SqliteSaveStore::Verdict SqliteSaveStore::verify(std::string& reason) {
    auto failure = [&]() {
        const int code = sqlite3_errcode(db_) & 0xff;
        if (code == SQLITE_NOTADB) {
            reason = "it is not an SQLite database";
            return Verdict::Foreign;
        }
        if (code == SQLITE_CORRUPT) {
            reason = "it is damaged: " + lastError();
            return Verdict::Foreign;
        }
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
            reason = kInUse;
        else
            reason = lastError();
        return Verdict::Unavailable;  // nothing says the file is bad; leave it where it is
    };

    // Reading the header: a file that is not SQLite fails here.
    auto appId = queryInt(db_, "PRAGMA application_id");
    if (!appId) return failure();
    auto objects = queryInt(db_, "SELECT count(*) FROM sqlite_schema");
    if (!objects) return failure();
    if (*appId == 0 && *objects == 0) return Verdict::Fresh;  // new, or created and never written
    if (*appId != kApplicationId) {
        reason = "it is an SQLite database of another application";
        return Verdict::Foreign;
    }
    auto version = queryInt(db_, "PRAGMA user_version");
    if (!version) return failure();
    if (*version != kSchemaVersion) {
        reason = "it has save format version " + std::to_string(*version) +
                 ", this game reads version " + std::to_string(kSchemaVersion);
        return Verdict::Foreign;
    }
    sqlite3_stmt* shape = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM save_values LIMIT 0", -1, &shape,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(shape);
        const int code = sqlite3_errcode(db_) & 0xff;
        if (code != SQLITE_ERROR) return failure();
        reason = "its table of saved values is missing";
        return Verdict::Foreign;
    }
    sqlite3_finalize(shape);

    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA integrity_check(1)", -1, &check, nullptr) != SQLITE_OK) {
        sqlite3_finalize(check);
        return failure();
    }
    int rc = sqlite3_step(check);
    std::string verdictText;
    if (rc == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(check, 0);
        verdictText = t ? reinterpret_cast<const char*>(t) : "";
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return failure();
    if (verdictText != "ok") {
        std::replace(verdictText.begin(), verdictText.end(), '\n', ' ');  // one log line
        reason = "its integrity check failed: " + verdictText;
        return Verdict::Foreign;
    }
    return Verdict::Ours;
}

bool SqliteSaveStore::moveAside(const std::string& reason) {
    const std::string base = ".damaged-" + utcStamp();
    fs::path aside = withSuffix(file_, base);
    for (int n = 2; present(aside) || present(withSuffix(aside, "-wal")); ++n)
        aside = withSuffix(file_, base + "-" + std::to_string(n));

    std::error_code ec;
    if (present(file_)) {
        fs::rename(file_, aside, ec);
        if (ec) {
            wlog_.write(LogLevel::Error, "Save file " + quoted(file_) + " is not usable (" +
                                             reason + ") and cannot be moved to " + quoted(aside) +
                                             ": " + ec.message());
            return false;
        }
    }
    bool complete = true;
    for (const char* companion : kCompanions) {
        const fs::path from = withSuffix(file_, companion);
        if (!present(from)) continue;
        fs::rename(from, withSuffix(aside, companion), ec);
        if (ec) {
            wlog_.write(LogLevel::Error, "Cannot move " + quoted(from) + " to " +
                                             quoted(withSuffix(aside, companion)) + ": " +
                                             ec.message());
            complete = false;
        }
    }
    syncDirectory(dir_);
    if (!complete) return false;
    wlog_.write(LogLevel::Warning, "Save file " + quoted(file_) + " could not be used (" + reason +
                                       "); moved it to " + quoted(aside) +
                                       " and started a fresh save.");
    return true;
}

void SqliteSaveStore::openInMemory(const std::string& reason) {
    sqlite3* memory = nullptr;
    if (sqlite3_open_v2(":memory:", &memory,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        sqlite3_close_v2(memory);
        memory = nullptr;
    }
    if (db_ && memory) {
        // Whatever the unusable connection still reads carries over, so the session keeps
        // everything saved so far.
        if (sqlite3_backup* backup = sqlite3_backup_init(memory, "main", db_, "main")) {
            sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
        }
    }
    closeConnection();
    db_ = memory;
    persistent_ = false;
    wlog_.write(LogLevel::Error,
                "The save cannot be written (" + reason +
                    "); this session's progress is kept in memory only and will not be saved.");
    if (!db_ || !createSchema() || !prepareStatements()) {
        wlog_.write(LogLevel::Error, "The in-memory save cannot be set up: " + lastError());
        closeConnection();
    }
}

namespace {
// The page size counts for a new save (an older save is written anew with it: usePageSize).
constexpr const char* kDurable =
    "PRAGMA page_size=2048; PRAGMA locking_mode=NORMAL; PRAGMA journal_mode=WAL; "
    "PRAGMA synchronous=NORMAL;";
constexpr const char* kThrowAway =
    "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=MEMORY; PRAGMA synchronous=OFF;";
}  // namespace

void SqliteSaveStore::usePageSize() {
    // A save made with larger pages writes more per commit for as long as it lives: it is
    // written anew once with the game's page size. VACUUM does that in a transaction of the
    // rollback journal (a crash leaves the old file or the new one, whole), which WAL mode does
    // not allow; the save goes back to WAL at once. Another process reading it leaves the file
    // as it is for now.
    const std::optional<long long> size = queryInt(db_, "PRAGMA page_size");
    if (!size || *size == kPageSize) return;
    const std::string sql =
        "PRAGMA journal_mode=DELETE; PRAGMA page_size=" + std::to_string(kPageSize) + "; VACUUM;";
    sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    if (sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK)
        wlog_.write(LogLevel::Warning,
                    "The save " + quoted(file_) +
                        " cannot go back to its write-ahead log: " + lastError() + ".");
}

bool SqliteSaveStore::configureFile() {
    // WAL: a save appends its pages to the log instead of rewriting the file in place, and
    // readers of the file never see a half-written save.
    //
    // synchronous=NORMAL: a commit has reached the kernel when it is done, so a killed app
    // loses nothing committed, and the file is never damaged; only a power cut or a system
    // crash may take back the last commits (the log is flushed at each checkpoint). Every
    // commit flushing the log too (FULL) more than doubles what a played hour writes to the flash,
    // as each flush writes whole blocks of the disk again for a commit of a few pages.
    //
    // Pages of 2 KB: the whole save is a few of them, and a commit writes only the pages it
    // changed (bench/SaveCostBench.cpp measures what an hour of play writes).
    //
    // Throw-away saves (a simulated game's) are not flushed and keep their rollback journal
    // in memory, and the connection keeps its lock on the file instead of taking and
    // dropping it around every commit: no other process reads them, and nothing of them
    // has to outlive a crash.
    return sqlite3_exec(db_, flushing_ ? kDurable : kThrowAway, nullptr, nullptr, nullptr) ==
           SQLITE_OK;
}

void SqliteSaveStore::setFlushing(bool flush) {
    writer_.post([this, flush] {
        flushing_ = flush;
        if (db_) sqlite3_exec(db_, flush ? kDurable : kThrowAway, nullptr, nullptr, nullptr);
    });
}

bool SqliteSaveStore::prepareStatements() {
    auto prepare = [&](const char* sql, sqlite3_stmt** st) {
        sqlite3_finalize(*st);
        *st = nullptr;
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr) ==
               SQLITE_OK;
    };
    return prepare("SELECT kind, value FROM save_values WHERE key = ?1", &select_) &&
           prepare(
               "INSERT INTO save_values(key, kind, value) VALUES(?1, ?2, ?3) "
               "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
               &upsert_) &&
           prepare("UPDATE save_values SET kind = ?2, value = ?3 WHERE key = ?1", &update_) &&
           prepare("DELETE FROM save_values WHERE key = ?1", &delete_) &&
           prepare("BEGIN IMMEDIATE", &begin_) && prepare("COMMIT", &commit_);
}

bool SqliteSaveStore::createSchema() {
    const std::string sql =
        "BEGIN IMMEDIATE;"
        "CREATE TABLE IF NOT EXISTS save_values(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT "
        "NULL, value) "
        "WITHOUT ROWID;"
        "PRAGMA application_id = " +
        std::to_string(kApplicationId) +
        ";"
        "PRAGMA user_version = " +
        std::to_string(kSchemaVersion) +
        ";"
        "COMMIT;";
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

void SqliteSaveStore::finalizeStatements() {
    for (sqlite3_stmt** st : {&upsert_, &update_, &select_, &delete_, &begin_, &commit_}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    for (sqlite3_stmt*& st : upsertRows_) {
        sqlite3_finalize(st);
        st = nullptr;
    }
}

void SqliteSaveStore::closeConnection() {
    finalizeStatements();
    // An open transaction goes with its connection: uncommitted saves never reach the file.
    transactionOpen_ = false;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SqliteSaveStore::remember(const Change& c) {
    if (transactionOpen_ && persistent_) uncommitted_.push_back(c);
}

void SqliteSaveStore::redoTransaction() {
    // Applied in memory now (no transaction is open there, so nothing is remembered again).
    std::vector<Change> changes = std::move(uncommitted_);
    uncommitted_.clear();
    for (const Change& c : changes) apply(c);
}

std::string SqliteSaveStore::lastError() const {
    return db_ ? sqlite3_errmsg(db_) : "out of memory";
}

// ---- the session's side ------------------------------------------------------------------

void SqliteSaveStore::change(std::string_view key, std::optional<Found> value) {
    if (writesHeld_) return;
    if (value)
        values_.insert_or_assign(std::string(key), *value);
    else if (auto it = values_.find(key); it != values_.end())
        values_.erase(it);
    if (transactionDepth_ > 0) {
        transaction_.push_back(Change{std::string(key), std::move(value)});
        return;
    }
    handOver(Batch{Change{std::string(key), std::move(value)}});
}

void SqliteSaveStore::beginTransaction() {
    if (transactionDepth_++ == 0) transaction_.clear();
}

void SqliteSaveStore::commitTransaction() {
    if (transactionDepth_ == 0 || --transactionDepth_ > 0) return;
    if (!transaction_.empty()) handOver(std::move(transaction_));
    transaction_.clear();
}

void SqliteSaveStore::handOver(Batch batch) {
    ++savesMade_;
    waiting_.push_back(std::move(batch));
    // A save after a quiet moment goes at once; one that follows closely waits for its
    // company, so a burst of actions costs one commit.
    if (sinceHandOver_ >= coalesceSeconds_) sendWaiting();
}

void SqliteSaveStore::advance(double seconds) {
    sinceHandOver_ += seconds;
    if (!waiting_.empty() && sinceHandOver_ >= coalesceSeconds_) sendWaiting();
    deliverLog();
}

void SqliteSaveStore::sendWaiting(bool wakeWriter) {
    if (waiting_.empty()) return;
    sinceHandOver_ = 0.0;
    bool post = false;
    {
        std::lock_guard lock(queueMutex_);
        for (Batch& b : waiting_) queued_.push_back(std::move(b));
        queuedThrough_ = savesMade_;
        post = !commitPosted_;
        commitPosted_ = true;
    }
    waiting_.clear();
    if (post) writer_.post([this] { commitQueued(); }, wakeWriter);
}

void SqliteSaveStore::waitForCommits() {
    sendWaiting(false);  // this thread commits them in a moment, in wait()
    writer_.wait();
    deliverLog();
}

bool SqliteSaveStore::isPersistent() {
    waitForCommits();
    return persistent_;
}

void SqliteSaveStore::onCommitted(std::function<void(std::uint64_t)> listener) {
    waitForCommits();
    committedListener_ = std::move(listener);
}

// ---- the writer's side -------------------------------------------------------------------

void SqliteSaveStore::commitQueued() {
    std::vector<Batch> batches;
    std::uint64_t through = 0;
    {
        std::lock_guard lock(queueMutex_);
        batches.swap(queued_);
        through = queuedThrough_;
        commitPosted_ = false;
    }
    if (batches.empty()) return;
    // Whole saves in order, in one transaction: the file goes from one moment of the session
    // to a later one. A key written by several of them is written once, with its last value.
    Batch merged;
    if (batches.size() == 1) {
        merged = std::move(batches.front());
    } else {
        std::map<std::string_view, std::size_t> at;
        for (Batch& b : batches)
            for (Change& c : b) {
                auto [it, fresh] = at.try_emplace(c.key, merged.size());
                if (fresh)
                    merged.push_back(std::move(c));
                else
                    merged[it->second].value = std::move(c.value);
            }
    }
    if (merged.size() == 1) {
        apply(merged.front());
    } else if (!writeTogether(merged)) {
        openTransaction();
        for (const Change& c : merged) apply(c);
        closeTransaction();
    }
    appliedThrough_ = through;
    reportCommitted();
}

void SqliteSaveStore::reportCommitted() {
    // Saves applied in memory only (a disk that failed, a fresh file still to be made) are not
    // in the file: the count stays where the file is.
    if (!persistent_ || savesCommitted_.load() == appliedThrough_) return;
    savesCommitted_ = appliedThrough_;
    if (committedListener_) committedListener_(appliedThrough_);
}

void SqliteSaveStore::openTransaction() {
    if (!db_) return;
    uncommitted_.clear();
    transactionOpen_ =
        begin_ ? sqlite3_step(begin_) == SQLITE_DONE
               : sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!transactionOpen_)
        wlog_.write(LogLevel::Warning, "Cannot start a save transaction (" + lastError() +
                                           "); each save commits alone.");
    if (begin_) sqlite3_reset(begin_);
}

void SqliteSaveStore::closeTransaction() {
    if (!transactionOpen_) return;
    transactionOpen_ = false;
    const bool committed =
        commit_ ? sqlite3_step(commit_) == SQLITE_DONE
                : sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    const std::string failure = committed ? "" : "committing the save failed: " + lastError();
    if (commit_) sqlite3_reset(commit_);
    if (committed) {
        uncommitted_.clear();
        return;
    }
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    if (!persistent_) return;
    openInMemory(failure);  // what the file held before the transaction
    redoTransaction();
}

template <class Step>
void SqliteSaveStore::write(std::string_view key, Step&& step) {
    // A failing write on disk moves the session to memory (with what was saved so far) and
    // is applied there, so the game goes on reading what it wrote.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!upsert_ || !delete_) return;
        if (step() == SQLITE_DONE) return;
        const std::string failure =
            "writing key \"" + std::string(key) + "\" failed: " + lastError();
        if (!persistent_) {
            wlog_.write(LogLevel::Error, "The in-memory save refused a change: " + failure);
            return;
        }
        const bool inTransaction = transactionOpen_;
        openInMemory(failure);
        if (inTransaction) redoTransaction();  // the transaction's earlier changes, then this one
    }
}

void SqliteSaveStore::bindValue(sqlite3_stmt* st, int at, const Found& v) {
    switch (v.columnType) {
        case SQLITE_INTEGER:
            sqlite3_bind_int64(st, at, v.integer);
            break;
        case SQLITE_FLOAT:
            sqlite3_bind_double(st, at, v.real);
            break;
        case SQLITE_TEXT:
            sqlite3_bind_text(st, at, v.text.data(), static_cast<int>(v.text.size()),
                              SQLITE_STATIC);
            break;
        default:
            sqlite3_bind_null(st, at);
            break;
    }
}

void SqliteSaveStore::apply(const Change& c) {
    remember(c);
    const std::string_view key = c.key;
    if (!c.value) {
        write(key, [&]() {
            sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            const int rc = sqlite3_step(delete_);
            sqlite3_reset(delete_);
            return rc;
        });
        return;
    }
    const Found& v = *c.value;
    write(key, [&]() {
        // Nearly every save replaces a value the file holds: the update finds it by its key
        // once, and only a key the file does not hold yet goes on to be inserted.
        for (sqlite3_stmt* st : {update_, upsert_}) {
            if (!st) continue;
            sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_int(st, 2, static_cast<int>(v.kind));
            bindValue(st, 3, v);
            const int rc = sqlite3_step(st);
            sqlite3_reset(st);
            if (rc != SQLITE_DONE || st == upsert_ || sqlite3_changes(db_) > 0) return rc;
        }
        return SQLITE_MISUSE;  // no statement to write with
    });
}

bool SqliteSaveStore::writeTogether(const Batch& batch) {
    // A save of a few values (a move: the two slots it changed) is one statement, which SQLite
    // commits whole on its own: no BEGIN and COMMIT of their own, one pass of the statement for
    // all its rows. Deletes, and saves too large for one statement, take the transaction.
    const std::size_t rows = batch.size();
    if (!db_ || rows >= upsertRows_.size()) return false;
    for (const Change& c : batch)
        if (!c.value) return false;
    sqlite3_stmt*& st = upsertRows_[rows];
    if (!st) {
        std::string sql = "INSERT INTO save_values(key, kind, value) VALUES";
        for (std::size_t i = 0; i < rows; ++i) sql += i == 0 ? "(?,?,?)" : ",(?,?,?)";
        sql += " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
        if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) !=
            SQLITE_OK) {
            sqlite3_finalize(st);
            st = nullptr;
            return false;
        }
    }
    int at = 1;
    for (const Change& c : batch) {
        const Found& v = *c.value;
        sqlite3_bind_text(st, at, c.key.data(), static_cast<int>(c.key.size()), SQLITE_STATIC);
        sqlite3_bind_int(st, at + 1, static_cast<int>(v.kind));
        bindValue(st, at + 2, v);
        at += 3;
    }
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);  // nothing points at the batch once it is gone
    if (rc == SQLITE_DONE) return true;
    const std::string failure = "committing the save failed: " + lastError();
    if (!persistent_) {
        wlog_.write(LogLevel::Error, "The in-memory save refused a change: " + failure);
        return true;
    }
    // The statement left the file as it was: the session goes on in memory from there, with
    // the whole save applied.
    openInMemory(failure);
    for (const Change& c : batch) apply(c);
    return true;
}

// ---- values ----------------------------------------------------------------------------

void SqliteSaveStore::saveInt(std::string_view key, int value) {
    change(key, Found{Kind::Int, SQLITE_INTEGER, value, static_cast<double>(value), {}});
}

void SqliteSaveStore::saveFloat(std::string_view key, float value) {
    // SQLite keeps NaN as NULL; loadFloat reads a NULL float back as NaN.
    const double real = static_cast<double>(value);
    change(key, Found{Kind::Float, std::isnan(real) ? SQLITE_NULL : SQLITE_FLOAT, 0, real, {}});
}

void SqliteSaveStore::saveBool(std::string_view key, bool value) {
    change(key, Found{Kind::Bool, SQLITE_INTEGER, value ? 1 : 0, value ? 1.0 : 0.0, {}});
}

void SqliteSaveStore::saveString(std::string_view key, std::string_view value) {
    change(key, Found{Kind::String, SQLITE_TEXT, 0, 0.0, std::string(value)});
}

void SqliteSaveStore::saveRecord(std::string_view key, const nlohmann::json& record) {
    // Replacing invalid UTF-8 instead of throwing: a record always gets saved.
    saveRecordText(key, record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void SqliteSaveStore::saveRecordText(std::string_view key, std::string_view text) {
    change(key, Found{Kind::Record, SQLITE_TEXT, 0, 0.0, std::string(text)});
}

const SqliteSaveStore::Found* SqliteSaveStore::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

nlohmann::json SqliteSaveStore::entries() {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, f] : values_) {
        if (!knownKind(f.kind)) {  // shown as stored, so a damaged row is seen in the dump
            if (f.columnType == SQLITE_INTEGER)
                out[key] = f.integer;
            else if (f.columnType == SQLITE_FLOAT)
                out[key] = f.real;
            else if (f.columnType == SQLITE_TEXT)
                out[key] = f.text;
            else if (f.columnType == SQLITE_BLOB)
                out[key] = "a blob of " + std::to_string(f.text.size()) + " bytes";
            else
                out[key] = nullptr;
            continue;
        }
        switch (f.kind) {
            case Kind::Int:
                out[key] = f.integer;
                break;
            case Kind::Float:
                out[key] = f.real;
                break;
            case Kind::Bool:
                out[key] = f.integer != 0;
                break;
            case Kind::String:
                out[key] = f.text;
                break;
            case Kind::Record: {
                auto record = nlohmann::json::parse(f.text, nullptr, false);
                out[key] = record.is_discarded() ? nlohmann::json(f.text) : record;
                break;
            }
        }
    }
    return out;
}

void SqliteSaveStore::warnKind(std::string_view key, const Found& found,
                               const std::string& expected, const std::string& used) {
    std::string value;
    switch (found.columnType) {
        case SQLITE_INTEGER:
            value = std::to_string(found.integer);
            break;
        case SQLITE_FLOAT:
            value = shortNumber(found.real);
            break;
        case SQLITE_TEXT:
            value = "text \"" + Utf8::excerpt(found.text, 60) + "\"";
            break;
        case SQLITE_BLOB:
            value = "a blob of " + std::to_string(found.text.size()) + " bytes";
            break;
        default:
            value = "null";
            break;
    }
    log_.write(LogLevel::Warning, "Save key \"" + std::string(key) + "\" holds " +
                                      withArticle(kindName(found.kind)) + " (found " + value +
                                      "), expected " + expected + "; using " + used + ".");
}

std::optional<int> SqliteSaveStore::readInt(std::string_view key, const std::string& instead) {
    auto f = find(key);
    if (!f) return std::nullopt;
    const bool fits = f->columnType == SQLITE_INTEGER &&
                      f->integer >= std::numeric_limits<int>::min() &&
                      f->integer <= std::numeric_limits<int>::max();
    const std::string expected = "an int from -2147483648 to 2147483647";
    if (fits && f->kind == Kind::Int) return static_cast<int>(f->integer);
    if (fits && !knownKind(f->kind)) {
        warnKind(key, *f, expected, asFound(std::to_string(f->integer)));
        return static_cast<int>(f->integer);
    }
    warnKind(key, *f, expected, instead);
    return std::nullopt;
}

int SqliteSaveStore::loadInt(std::string_view key, int defaultValue) {
    if (!find(key)) return defaultValue;
    return readInt(key, "the default " + std::to_string(defaultValue)).value_or(defaultValue);
}

std::optional<int> SqliteSaveStore::loadReadableInt(std::string_view key) {
    return readInt(key, "what the rest of the save gives");
}

float SqliteSaveStore::loadFloat(std::string_view key, float defaultValue) {
    auto f = find(key);
    if (!f) return defaultValue;
    const std::string expected = "a float (or an int of at most 2^24)";
    const bool unknown = !knownKind(f->kind);
    if (f->kind == Kind::Float) {
        if (f->columnType == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
        if (f->columnType == SQLITE_FLOAT || f->columnType == SQLITE_INTEGER)
            return static_cast<float>(f->real);
    }
    if (unknown && f->columnType == SQLITE_FLOAT) {
        warnKind(key, *f, expected, asFound(shortNumber(f->real)));
        return static_cast<float>(f->real);
    }
    constexpr long long kExactFloatInts = 1LL << 24;
    if ((f->kind == Kind::Int || unknown) && f->columnType == SQLITE_INTEGER &&
        f->integer >= -kExactFloatInts && f->integer <= kExactFloatInts) {
        if (unknown) warnKind(key, *f, expected, asFound(std::to_string(f->integer)));
        return static_cast<float>(f->integer);
    }
    warnKind(key, *f, expected, "the default " + shortNumber(static_cast<double>(defaultValue)));
    return defaultValue;
}

bool SqliteSaveStore::loadBool(std::string_view key, bool defaultValue) {
    auto f = find(key);
    if (!f) return defaultValue;
    if (f->kind == Kind::Bool && f->columnType == SQLITE_INTEGER) return f->integer != 0;
    if (!knownKind(f->kind) && f->columnType == SQLITE_INTEGER &&
        (f->integer == 0 || f->integer == 1)) {
        warnKind(key, *f, "a bool", asFound(f->integer != 0 ? "true" : "false"));
        return f->integer != 0;
    }
    warnKind(key, *f, "a bool", std::string("the default ") + (defaultValue ? "true" : "false"));
    return defaultValue;
}

std::string SqliteSaveStore::loadString(std::string_view key, std::string_view defaultValue) {
    auto f = find(key);
    if (!f) return std::string(defaultValue);
    if (f->kind == Kind::String && f->columnType == SQLITE_TEXT) return f->text;
    if (!knownKind(f->kind) && f->columnType == SQLITE_TEXT) {
        warnKind(key, *f, "a string", asFound("the text"));
        return f->text;
    }
    warnKind(key, *f, "a string", "the default \"" + Utf8::excerpt(defaultValue, 60) + "\"");
    return std::string(defaultValue);
}

std::optional<nlohmann::json> SqliteSaveStore::loadRecord(std::string_view key) {
    auto f = find(key);
    if (!f) return std::nullopt;
    const bool unknown = !knownKind(f->kind);
    if ((f->kind != Kind::Record && !unknown) || f->columnType != SQLITE_TEXT) {
        warnKind(key, *f, "a record", "none (the game's default)");
        return std::nullopt;
    }
    auto record = nlohmann::json::parse(f->text, nullptr, false);
    if (record.is_discarded()) {
        log_.write(LogLevel::Warning, "Save key \"" + std::string(key) +
                                          "\" holds a record that is not valid JSON (found \"" +
                                          Utf8::excerpt(f->text, 60) +
                                          "\"), expected a JSON record; using none (the game's "
                                          "default).");
        return std::nullopt;
    }
    if (unknown) warnKind(key, *f, "a record", asFound("the record"));
    return record;
}

bool SqliteSaveStore::keyExists(std::string_view key) {
    return find(key) != nullptr;
}

void SqliteSaveStore::deleteKey(std::string_view key) {
    change(key, std::nullopt);
}

void SqliteSaveStore::deleteFile() {
    freshFilePending_ = false;
    waitForCommits();
    writer_.post([this] { doDeleteFile(); });
    writer_.wait();
    // What the session had is gone with its file, and so is an unfinished transaction's part.
    values_.clear();
    transaction_.clear();
    deliverLog();
}

void SqliteSaveStore::doDeleteFile() {
    // Closing checkpoints the log into the file and removes it; the log goes first otherwise,
    // so an interrupted delete never leaves a log that would be replayed into a new file.
    closeConnection();
    bool removed = true;
    for (const std::string suffix : {"-wal", "-journal", "-shm", ""}) {
        const fs::path p = withSuffix(file_, suffix);
        std::error_code ec;
        if (present(p) && !fs::remove(p, ec) && ec) {
            wlog_.write(LogLevel::Error, "Cannot delete " + quoted(p) + ": " + ec.message());
            removed = false;
        }
    }
    syncDirectory(dir_);
    persistent_ = false;
    open();
    if (!removed && db_ &&
        sqlite3_exec(db_, "DELETE FROM save_values", nullptr, nullptr, nullptr) !=
            SQLITE_OK)  // at least empty it
        wlog_.write(LogLevel::Error, "Cannot clear the save: " + lastError());
}

}  // namespace engine
