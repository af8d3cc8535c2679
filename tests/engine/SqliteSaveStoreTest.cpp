/*
 * Checks the SQLite save store from outside: values of every type must survive closing and
 * reopening, and trouble with the file must neither stop the session nor destroy a save. Most
 * tests open a store on the fixture's temporary folder, save through it, let it commit or close,
 * and then look at a second store, the raw file or the log. To provoke trouble they edit the
 * database through SQLite directly, lock it from a second connection, make writes fail with
 * FailingDisk, or kill a child process while it saves. The order matters throughout: what is to be
 * found in the file must first be committed or its store closed.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/EngineLog.h"
#include "engine/SqliteSaveStore.h"
#include "support/SaveFile.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::SqliteSaveStore;
using platform::LogLevel;
using platform::SaveStore;

class SqliteSaveStoreTest : public ::testing::Test {
  protected:
    // A store used as a temporary, as in open()->saveInt(...), is closed at the end of that
    // statement, so its save is in the file for the next line. Tests that hold a lock pass a short
    // timeout to avoid waiting the full two seconds.
    std::unique_ptr<SqliteSaveStore> open(int busyTimeoutMs = 2000) {
        return std::make_unique<SqliteSaveStore>(dir.path(), log, busyTimeoutMs);
    }
    fs::path file() const { return dir / SqliteSaveStore::kFileName; }
    // The files a damaged save was moved to (without SQLite's companions).
    std::vector<fs::path> movedAside() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(dir.path())) {
            const std::string name = e.path().filename().string();
            // A search from position 0 tests the start of the name only. Leaving out the
            // companions makes one damaged save count as one entry.
            if (name.rfind("save.sqlite.damaged-", 0) == 0 &&
                name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos &&
                name.find("-journal") == std::string::npos)
                out.push_back(e.path());
        }
        return out;
    }
    bool logged(LogLevel level, const std::string& fragment) const {
        return log.contains(level, fragment);
    }
    bool anyWarningOrError() const {
        for (auto& l : log.lines())
            if (l.level != LogLevel::Log) return true;
        return false;
    }

    kktest::TempDir dir;
    engine::EngineLog log{false};
};

// Each case saves under its own key and checks the value read back.
struct RoundTrip {
    // The same key is handed to save and check, so one list of cases can be run against different
    // stores.
    std::string key;
    std::function<void(SaveStore&, const std::string&)> save;
    std::function<void(SaveStore&, const std::string&)> check;
};

std::vector<RoundTrip> roundTrips() {
    std::vector<RoundTrip> cases;
    auto addInt = [&](std::string key, int v) {
        cases.push_back({std::move(key),
                         [v](SaveStore& s, const std::string& k) { s.saveInt(k, v); },
                         [v](SaveStore& s, const std::string& k) {
                             // The default always differs from the saved value, so a lost key
                             // cannot pass by returning it.
                             EXPECT_EQ(s.loadInt(k, v == 0 ? 1 : 0), v) << k;
                         }});
    };
    auto addFloat = [&](std::string key, float v) {
        cases.push_back({std::move(key),
                         [v](SaveStore& s, const std::string& k) { s.saveFloat(k, v); },
                         [v](SaveStore& s, const std::string& k) {
                             const float got = s.loadFloat(k, 12345.0f);
                             // NaN is not equal even to itself and needs its own test. The sign is
                             // compared too, since -0.0f == 0.0f would hide a lost minus.
                             if (std::isnan(v)) {
                                 EXPECT_TRUE(std::isnan(got)) << k;
                             } else {
                                 EXPECT_EQ(got, v) << k;
                                 EXPECT_EQ(std::signbit(got), std::signbit(v)) << k;
                             }
                         }});
    };
    auto addBool = [&](std::string key, bool v) {
        cases.push_back(
            {std::move(key), [v](SaveStore& s, const std::string& k) { s.saveBool(k, v); },
             [v](SaveStore& s, const std::string& k) { EXPECT_EQ(s.loadBool(k, !v), v) << k; }});
    };
    auto addString = [&](std::string key, std::string v) {
        cases.push_back({std::move(key),
                         [v](SaveStore& s, const std::string& k) { s.saveString(k, v); },
                         [v](SaveStore& s, const std::string& k) {
                             EXPECT_EQ(s.loadString(k, "default"), v) << k;
                         }});
    };
    auto addRecord = [&](std::string key, nlohmann::json v) {
        cases.push_back({std::move(key),
                         [v](SaveStore& s, const std::string& k) { s.saveRecord(k, v); },
                         [v](SaveStore& s, const std::string& k) {
                             auto got = s.loadRecord(k);
                             // Records have no default; a lost one shows as an empty optional,
                             // which must be caught before it is dereferenced below.
                             ASSERT_TRUE(got.has_value()) << k;
                             EXPECT_EQ(*got, v) << k;
                         }});
    };
    addInt("playedLevelCount", 0);
    addInt("negative", -1);
    addInt("intMin", std::numeric_limits<int>::min());
    addInt("intMax", std::numeric_limits<int>::max());
    addFloat("Dollar", 1234.5f);
    addFloat("negativeZero", -0.0f);
    // The smallest positive float turns into 0 if it is flushed or printed with too few digits on
    // its way.
    addFloat("tiny", std::numeric_limits<float>::denorm_min());
    addFloat("floatMax", std::numeric_limits<float>::max());
    addFloat("infinity", std::numeric_limits<float>::infinity());
    addFloat("notANumber", std::numeric_limits<float>::quiet_NaN());
    addBool("SoundsEnabled", false);
    addBool("isOnboardCompleted", true);
    addString("empty", "");
    addString("unicode", "Schlüssel \xE2\x9C\x93 \xF0\x9F\x94\x91");
    // The length is given because the constructor from a plain literal would stop at the zero
    // byte. The store has to keep text by length as well.
    addString("embeddedNul", std::string("a\0b", 3));
    addString("quotes", "it's \"quoted\"); DROP TABLE save_values; --");
    addRecord("keySlotData_3", {{"isUnlocked", true}, {"keyIndices", {3, 3, 4}}, {"name", "slot"}});
    addRecord("emptyRecord", nlohmann::json::object());
    addRecord("array", nlohmann::json::array({1, 2.5, "x", nullptr}));
    // Keys are data, never SQL.
    addInt("x'); DROP TABLE save_values; --", 7);
    // The empty string is a key like the others.
    addInt("", 99);
    addInt("\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87", 5);
    return cases;
}

// Every way a save reaches the file: a value alone, a few values in one statement, many in one
// transaction (the saves between two waits go over together).
TEST_F(SqliteSaveStoreTest, EveryTypeRoundTripsAndSurvivesReopening) {
    const auto cases = roundTrips();
    struct Way {
        const char* what;
        std::size_t savesPerCommit;
    };
    // The 22 cases are waited for after each one, after every sixth, or once at the end. With
    // groups of six the last four are not waited for, so closing the store has to write them.
    for (const Way way : {Way{"each value alone", 1}, Way{"a few values in one statement", 6},
                          Way{"many values in one transaction", cases.size()}}) {
        SCOPED_TRACE(way.what);
        kktest::TempDir where;
        {
            SqliteSaveStore store(where.path(), log);
            ASSERT_TRUE(store.isPersistent());
            for (std::size_t i = 0; i < cases.size(); ++i) {
                cases[i].save(store, cases[i].key);
                if ((i + 1) % way.savesPerCommit == 0) store.waitForCommits();
            }
            // This pass reads in the session that saved; the one after reopening reads what
            // reached the file.
            for (auto& c : cases) c.check(store, c.key);
        }
        SqliteSaveStore reopened(where.path(), log);
        for (auto& c : cases) {
            EXPECT_TRUE(reopened.keyExists(c.key)) << c.key;
            c.check(reopened, c.key);
        }
    }
    // All three ways share the fixture's log, so a single warning in one of them fails here.
    EXPECT_FALSE(anyWarningOrError());
}

// A fresh save made later: the session plays from memory, the file appears only when it is
// made, with everything saved before; a session that ends before leaves no file, so the next
// launch is a fresh game again.
TEST_F(SqliteSaveStoreTest, AFreshSaveMadeLaterKeepsWhatWasSavedBeforeItsFile) {
    const auto cases = roundTrips();
    {
        SqliteSaveStore killedEarly(dir.path(), log, SqliteSaveStore::kBusyTimeoutMs,
                                    SqliteSaveStore::FreshFile::Later);
        // Closed without makeFreshFile, so this value must vanish with its session.
        killedEarly.saveInt("tutorialStep", 1);
    }
    EXPECT_FALSE(fs::exists(file()));
    {
        SqliteSaveStore store(dir.path(), log, SqliteSaveStore::kBusyTimeoutMs,
                              SqliteSaveStore::FreshFile::Later);
        EXPECT_TRUE(store.freshFilePending());
        EXPECT_FALSE(store.keyExists("tutorialStep"));
        for (auto& c : cases) c.save(store, c.key);
        // Must return although no file exists yet, and must not create one.
        store.waitForCommits();
        EXPECT_FALSE(fs::exists(file()));
        EXPECT_EQ(store.savesCommitted(), 0u) << "nothing is in a file yet";
        // Everything saved so far goes into the new file here; from then on the committed count
        // equals the count of saves made.
        store.makeFreshFile();
        EXPECT_FALSE(store.freshFilePending());
        EXPECT_TRUE(store.isPersistent());
        EXPECT_TRUE(fs::exists(file()));
        EXPECT_EQ(store.savesCommitted(), store.savesMade()) << "the new file holds them all";
        for (auto& c : cases) c.check(store, c.key);
        // Saved after the file was made, to show that the store has gone over to ordinary writing.
        store.saveInt("afterTheFile", 7);
    }
    auto reopened = open();
    for (auto& c : cases) {
        EXPECT_TRUE(reopened->keyExists(c.key)) << c.key;
        c.check(*reopened, c.key);
    }
    EXPECT_EQ(reopened->loadInt("afterTheFile", 0), 7);
    EXPECT_FALSE(anyWarningOrError());
}

// With a save there, Later changes nothing: the player's save is opened at once.
TEST_F(SqliteSaveStoreTest, AnExistingSaveIsOpenedAtOnceEvenWhenAFreshFileCouldWait) {
    // The temporary store is closed on this line, so a finished save file is there for the next
    // one.
    open()->saveFloat("Dollar", 40.0f);
    SqliteSaveStore store(dir.path(), log, SqliteSaveStore::kBusyTimeoutMs,
                          SqliteSaveStore::FreshFile::Later);
    EXPECT_FALSE(store.freshFilePending());
    EXPECT_TRUE(store.isPersistent());
    EXPECT_EQ(store.loadFloat("Dollar", 0.0f), 40.0f);
}

// The game reads a save at once; the file gets it from the writer: a save after a quiet moment
// at once, saves close behind it together, once they waited long enough in play time (or
// someone waits for them), each whole.
TEST_F(SqliteSaveStoreTest, SavesThatComeQuicklyAreCommittedTogetherAndALoneOneAtOnce) {
    auto store = open();
    std::mutex mutex;
    std::condition_variable heardOne;
    std::vector<std::uint64_t> heard;
    // The callback gets the number of the last save the file now holds. The mutex guards the list,
    // which the test reads while the store may be adding to it.
    store->onCommitted([&](std::uint64_t through) {
        std::lock_guard lock(mutex);
        heard.push_back(through);
        heardOne.notify_all();
    });
    // Waits until a commit through the given save was reported, or gives up after 30 seconds and
    // returns false. The condition looks at the list itself, so a report that came before the wait
    // is not missed.
    auto hear = [&](std::uint64_t through) {
        std::unique_lock lock(mutex);
        return heardOne.wait_for(lock, std::chrono::seconds(30),
                                 [&] { return !heard.empty() && heard.back() >= through; });
    };
    // Reads the file on its own, not through the store, whose answers would come from the session.
    auto file = [&] { return kktest::SaveFile::read(this->file()); };

    store->saveInt("Dollar", 1);
    ASSERT_TRUE(hear(1)) << "a save after a quiet moment is written without anyone waiting";
    // The two values of a transaction count as one save. The numbers are therefore 1 for the first
    // value, 2 for the transaction and 3 for the value after it.
    store->beginTransaction();
    store->saveInt("Dollar", 2);
    store->saveInt("Gem", 1);
    store->commitTransaction();
    store->saveInt("Dollar", 3);
    EXPECT_EQ(store->loadInt("Dollar", 0), 3) << "the session reads what it saved at once";
    // Only play time passed through advance counts here. Half the waiting time is too short, so
    // the file must still hold Dollar 1 and no Gem.
    store->advance(SqliteSaveStore::kCoalesceSeconds / 2);
    EXPECT_EQ(store->savesMade(), 3u);
    EXPECT_EQ(store->savesCommitted(), 1u) << "saves close behind wait for company";
    EXPECT_EQ(file().value("Dollar"), nlohmann::json(1));
    EXPECT_FALSE(file().value("Gem").has_value());

    // The second half completes the waiting time, and saves 2 and 3 go over without anyone calling
    // waitForCommits.
    store->advance(SqliteSaveStore::kCoalesceSeconds / 2);
    ASSERT_TRUE(hear(3));
    EXPECT_EQ(file().value("Dollar"), nlohmann::json(3));
    EXPECT_EQ(file().value("Gem"), nlohmann::json(1));

    // A full waiting time without saves makes the moment quiet again, so the next save is written
    // at once.
    store->advance(SqliteSaveStore::kCoalesceSeconds);
    store->saveInt("Gem", 2);
    ASSERT_TRUE(hear(4));
    EXPECT_EQ(file().value("Gem"), nlohmann::json(2));
    std::lock_guard lock(mutex);
    // Save 2 never appears as a report of its own: the commit through 3 included it.
    EXPECT_EQ(heard, (std::vector<std::uint64_t>{1, 3, 4})) << "the two close saves in one commit";
}

// A save made with 4 KB pages (by an earlier version) costs twice the bytes per commit: it is
// written anew with the game's pages once, keeping every value and its write-ahead log.
TEST_F(SqliteSaveStoreTest, ASaveWithLargerPagesIsWrittenAnewWithTheGamesPages) {
    // Opens a connection of its own for each question and returns the first column as text, or an
    // empty string if the query fails. The text is copied before finalize, which ends the life of
    // SQLite's pointer.
    auto pragma = [&](const char* name) {
        sqlite3* db = nullptr;
        std::string out;
        EXPECT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, (std::string("PRAGMA ") + name).c_str(), -1, &st, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        sqlite3_close(db);
        return out;
    };
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "PRAGMA page_size=4096; PRAGMA journal_mode=WAL;"
                               "CREATE TABLE save_values(key TEXT PRIMARY KEY NOT NULL, kind "
                               "INTEGER NOT NULL, value) WITHOUT ROWID;"
                               "PRAGMA application_id=1263227734; PRAGMA user_version=1;"
                               "INSERT INTO save_values VALUES('playedLevelCount', 1, 8),"
                               "('keySlotData_0', 5, '{\"keys\":[1,2]}');",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    // Guards the setup: if the file did not start with 4096-byte pages, the test would prove
    // nothing.
    ASSERT_EQ(pragma("page_size"), "4096");
    {
        auto store = open();
        EXPECT_TRUE(store->isPersistent());
        EXPECT_EQ(store->loadInt("playedLevelCount", 0), 8);
        EXPECT_EQ(store->loadRecord("keySlotData_0"), (nlohmann::json{{"keys", {1, 2}}}));
        store->saveInt("currentLevel", 3);
    }
    // Asked only after the store was closed, so the answer comes from the file as the session left
    // it.
    EXPECT_EQ(pragma("page_size"), std::to_string(SqliteSaveStore::kPageSize));
    EXPECT_EQ(pragma("journal_mode"), "wal");
    auto reopened = open();
    EXPECT_EQ(reopened->loadInt("playedLevelCount", 0), 8);
    EXPECT_EQ(reopened->loadInt("currentLevel", 0), 3);
    // Converting must not be mistaken for finding a damaged save.
    EXPECT_TRUE(movedAside().empty());
    EXPECT_FALSE(anyWarningOrError());
}

// A missing key is normal in a new game and must not be logged, unlike a key that holds the wrong
// type, which gives the same default with a warning.
TEST_F(SqliteSaveStoreTest, MissingKeysGiveTheDefaultsQuietly) {
    auto store = open();
    EXPECT_EQ(store->loadInt("playedLevelCount", 0), 0);
    EXPECT_EQ(store->loadInt("currentLevel", 4), 4);
    EXPECT_EQ(store->loadFloat("Dollar", 2.5f), 2.5f);
    EXPECT_TRUE(store->loadBool("SoundsEnabled", true));
    EXPECT_EQ(store->loadString("name", "nobody"), "nobody");
    EXPECT_FALSE(store->loadRecord("keySlotData_0").has_value());
    EXPECT_FALSE(store->keyExists("playedLevelCount"));
    EXPECT_FALSE(anyWarningOrError());
}

TEST_F(SqliteSaveStoreTest, LoadingAsAnotherTypeGivesTheDefaultWithAWarning) {
    struct Case {
        const char* what;
        std::function<void(SaveStore&)> save;
        std::function<void(SaveStore&)> load;
        bool warns;
    };
    // An int may be read as a float only where that is exact: 42 is fine, but 2^24 + 1 = 16777217
    // has no float of its own and gives the default. In the failing cases the default differs from
    // what a silent conversion would give, or the expected warning tells them apart.
    const std::vector<Case> cases = {
        {"int read as float widens exactly", [](SaveStore& s) { s.saveInt("k", 42); },
         [](SaveStore& s) { EXPECT_EQ(s.loadFloat("k", -1.0f), 42.0f); }, false},
        {"int beyond float precision", [](SaveStore& s) { s.saveInt("k", (1 << 24) + 1); },
         [](SaveStore& s) { EXPECT_EQ(s.loadFloat("k", -1.0f), -1.0f); }, true},
        {"float never narrows to int", [](SaveStore& s) { s.saveFloat("k", 2.5f); },
         [](SaveStore& s) { EXPECT_EQ(s.loadInt("k", 7), 7); }, true},
        {"bool is not an int", [](SaveStore& s) { s.saveBool("k", true); },
         [](SaveStore& s) { EXPECT_EQ(s.loadInt("k", 7), 7); }, true},
        {"int is not a bool", [](SaveStore& s) { s.saveInt("k", 1); },
         [](SaveStore& s) { EXPECT_FALSE(s.loadBool("k", false)); }, true},
        {"string is not an int", [](SaveStore& s) { s.saveString("k", "5"); },
         [](SaveStore& s) { EXPECT_EQ(s.loadInt("k", 0), 0); }, true},
        {"record is not a string",
         [](SaveStore& s) {
             s.saveRecord("k", {{"a", 1}});
         },
         [](SaveStore& s) { EXPECT_EQ(s.loadString("k", "d"), "d"); }, true},
        {"string is not a record", [](SaveStore& s) { s.saveString("k", "{}"); },
         [](SaveStore& s) { EXPECT_FALSE(s.loadRecord("k").has_value()); }, true},
        {"a new save retypes the key",
         [](SaveStore& s) {
             s.saveInt("k", 1);
             s.saveString("k", "x");
         },
         [](SaveStore& s) { EXPECT_EQ(s.loadString("k", "d"), "x"); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto store = open();
        // The cases share one file and the key "k", so the store is emptied first. The log is
        // cleared after that, leaving only what the case itself causes.
        store->deleteFile();
        log.clear();
        c.save(*store);
        c.load(*store);
        // Compares for equality, so an unwanted warning fails just as a missing one does.
        EXPECT_EQ(logged(LogLevel::Warning, "Save key \"k\""), c.warns);
    }
}

// A value of the wrong shape (edited by hand, damaged) is named in full: the key, its saved type
// and the value as stored, what was expected, and what is used instead.
TEST_F(SqliteSaveStoreTest, AWrongValueWarningNamesWhatWasFoundExpectedAndUsed) {
    { open()->saveInt("setup", 1); }
    // The store above was closed after making the table. The bad rows can then be put in through a
    // plain connection before the next store opens.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    // The second column is the saved type: 1 int, 2 float, 3 bool, 5 record, as the warnings below
    // confirm. Each value contradicts its type. 4294967296 is 2^32 and would shrink to 0 if cut to
    // 32 bits; since the default is 0 too, the warning is what shows that it was noticed.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO save_values VALUES('asText', 2, 'abc'),"
                           "('asBlob', 1, x'00ff10'), ('asNull', 3, NULL),"
                           "('huge', 1, 4294967296), ('broken', 5, '{\"a\":')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    auto store = open();
    EXPECT_EQ(store->loadFloat("asText", 10.0f), 10.0f);
    EXPECT_EQ(store->loadInt("asBlob", 3), 3);
    EXPECT_TRUE(store->loadBool("asNull", true));
    EXPECT_EQ(store->loadInt("huge", 0), 0);
    EXPECT_FALSE(store->loadRecord("broken").has_value());
    // The text is compared almost in full, so a change of wording in the store has to be made here
    // too.
    for (const char* line :
         {"Save key \"asText\" holds a float (found text \"abc\"), expected a float (or an int of "
          "at "
          "most 2^24); using the default 10.",
          "Save key \"asBlob\" holds an int (found a blob of 3 bytes), expected an int from "
          "-2147483648 to 2147483647; using the default 3.",
          "Save key \"asNull\" holds a bool (found null), expected a bool; using the default true.",
          "Save key \"huge\" holds an int (found 4294967296), expected an int from -2147483648 to "
          "2147483647; using the default 0.",
          "Save key \"broken\" holds a record that is not valid JSON (found \"{\"a\":\")"})
        EXPECT_TRUE(logged(LogLevel::Warning, line)) << line;
}

// A row whose type number the game never writes (damaged, or written by another tool) still
// holds what the player earned: when its value reads as what the game asks for, it is used
// (with a warning), and only a value of the wrong shape falls back to the default.
TEST_F(SqliteSaveStoreTest, AValueOfUnknownTypeIsKeptWhenItReadsAsAsked) {
    { open()->saveInt("setup", 1); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    // The type numbers used here, 0 and 6 to 9, lie outside those the store writes. The values are
    // a mix of some that fit the question asked of them and some that do not.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO save_values VALUES('money', 9, 435), ('real', 0, 2.5),"
                           "('flag', 7, 1), ('name', 6, 'Ada'), ('slot', 8, '{\"a\":1}'),"
                           "('blob', 9, x'00ff'), ('two', 9, 2), ('brokenRecord', 9, '{\"a\":')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    auto store = open();
    struct Case {
        // Each case reads one key and names a piece of the warning that must follow, whether the
        // value was used or the default.
        const char* what;
        std::function<void(SaveStore&)> load;
        const char* warning;
    };
    const std::vector<Case> cases = {
        {"an int read as a float",
         [](SaveStore& s) { EXPECT_EQ(s.loadFloat("money", 10.0f), 435.0f); },
         "Save key \"money\" holds a value of unknown type (found 435), expected a float (or an "
         "int of at most 2^24); using 435 as found."},
        {"an int read as an int", [](SaveStore& s) { EXPECT_EQ(s.loadInt("money", 10), 435); },
         "expected an int from -2147483648 to 2147483647; using 435 as found."},
        {"an int read through the readable form",
         [](SaveStore& s) { EXPECT_EQ(s.loadReadableInt("money"), 435); }, "using 435 as found."},
        {"a real read as a float", [](SaveStore& s) { EXPECT_EQ(s.loadFloat("real", 1.0f), 2.5f); },
         "using 2.5 as found."},
        {"a real is no int", [](SaveStore& s) { EXPECT_EQ(s.loadInt("real", 3), 3); },
         "using the default 3."},
        {"0 or 1 read as a bool", [](SaveStore& s) { EXPECT_TRUE(s.loadBool("flag", false)); },
         "expected a bool; using true as found."},
        {"2 is no bool", [](SaveStore& s) { EXPECT_FALSE(s.loadBool("two", false)); },
         "using the default false."},
        {"text read as a string", [](SaveStore& s) { EXPECT_EQ(s.loadString("name", "d"), "Ada"); },
         "using the text as found."},
        {"JSON text read as a record",
         [](SaveStore& s) {
             EXPECT_EQ(s.loadRecord("slot").value_or(nullptr), nlohmann::json({{"a", 1}}));
         },
         "using the record as found."},
        {"text that is no JSON", [](SaveStore& s) { EXPECT_FALSE(s.loadRecord("brokenRecord")); },
         "holds a record that is not valid JSON"},
        {"a blob is no int", [](SaveStore& s) { EXPECT_EQ(s.loadInt("blob", 4), 4); },
         "using the default 4."},
        {"a blob is no readable int",
         [](SaveStore& s) { EXPECT_EQ(s.loadReadableInt("blob"), std::nullopt); },
         "using what the rest of the save gives."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this a warning from an earlier case on the same key, such as "money", could
        // satisfy a later one.
        log.clear();
        c.load(*store);
        EXPECT_TRUE(logged(LogLevel::Warning, c.warning)) << c.warning;
    }
    // The dump shows such rows as they are stored.
    const nlohmann::json all = store->entries();
    // Numbers and text appear as stored whatever their type number. A blob has no plain JSON form,
    // so a description stands in its place.
    EXPECT_EQ(all["money"], 435);
    EXPECT_EQ(all["name"], "Ada");
    EXPECT_EQ(all["blob"], "a blob of 2 bytes");
}

TEST_F(SqliteSaveStoreTest, DeleteKeyRemovesOnlyThatKeyForGood) {
    {
        auto store = open();
        store->saveInt("a", 1);
        store->saveInt("b", 2);
        store->deleteKey("a");
        // Deleting a key that does not exist must leave the others untouched.
        store->deleteKey("never-saved");
        EXPECT_FALSE(store->keyExists("a"));
        EXPECT_EQ(store->loadInt("a", -1), -1);
    }
    // The first store was closed by its scope, so this shows that the delete reached the file and
    // not just the session.
    auto reopened = open();
    EXPECT_FALSE(reopened->keyExists("a"));
    EXPECT_EQ(reopened->loadInt("b", -1), 2);
}

TEST_F(SqliteSaveStoreTest, DeleteFileReplacesTheFileWithAnEmptyStore) {
    auto store = open();
    store->saveInt("playedLevelCount", 5);
    store->saveRecord("keySlotData_0", {{"keys", {1, 2}}});
    // A second name for the old file shows whether deleteFile removed it or emptied it in place.
    const fs::path oldFile = dir / "old-link";
    // The extra link also keeps the old file alive after its removal, so its inode number cannot
    // be given to the new file and the comparison below is reliable.
    fs::create_hard_link(file(), oldFile);

    store->deleteFile();

    struct stat before {
    }, after{};
    ASSERT_EQ(::stat(oldFile.c_str(), &before), 0);
    ASSERT_EQ(::stat(file().c_str(), &after), 0) << "a fresh store is open in the same place";
    EXPECT_NE(before.st_ino, after.st_ino) << "the old file itself was removed";
    // One link left means that the save's own name no longer leads to the old file.
    EXPECT_EQ(before.st_nlink, 1u);
    EXPECT_TRUE(store->isPersistent());
    EXPECT_FALSE(store->keyExists("playedLevelCount"));
    EXPECT_FALSE(store->keyExists("keySlotData_0"));

    store->saveInt("currentLevel", 2);
    // Closes the store before the file is opened a second time, so the last save is written.
    store.reset();
    auto reopened = open();
    EXPECT_FALSE(reopened->keyExists("playedLevelCount"));
    EXPECT_EQ(reopened->loadInt("currentLevel", 0), 2);
    EXPECT_FALSE(anyWarningOrError());
}

// ---- files that are not our save ---------------------------------------------------------

void makeSqlite(const fs::path& file, const std::string& sql) {
    // An ASSERT in this helper ends the helper only, not the test that called it. The error text
    // is asked for while the connection is still open.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// make puts a file that is no usable save at the given path. It also gets the folder, which a case
// needs if it builds its file with a real store.
struct DamagedCase {
    const char* what;
    std::function<void(const fs::path& file, const fs::path& dir)> make;
};

std::vector<DamagedCase> damagedCases() {
    return {
        {"garbage bytes",
         [](const fs::path& f, const fs::path&) {
             std::string junk;
             for (int i = 0; i < 500; ++i)
                 junk += "this is not a save file " + std::to_string(i) + "\n";
             kktest::writeFile(f, junk);
         }},
        {"an SQLite header over junk",
         [](const fs::path& f, const fs::path&) {
             // The signature is 16 bytes long including its zero byte, so the length is passed
             // explicitly. With 4080 bytes of junk behind it the file is 4096 bytes, and a check
             // of the signature alone would accept it.
             kktest::writeFile(f, std::string("SQLite format 3\0", 16) + std::string(4080, '\xAB'));
         }},
        {"someone else's SQLite database",
         [](const fs::path& f, const fs::path&) {
             // A healthy database, but without the save's table and marker, so it must not be used
             // or changed.
             makeSqlite(f,
                        "CREATE TABLE players(name TEXT); INSERT INTO players VALUES('someone');");
         }},
        {"our marker on a save format this game does not know",
         [](const fs::path& f, const fs::path&) {
             // The marker matches while the version is 9 and not 1. The store must not write into
             // a format it does not know.
             makeSqlite(f,
                        "CREATE TABLE save_values(key TEXT PRIMARY KEY, kind INTEGER, value);"
                        "PRAGMA application_id = 1263227734; PRAGMA user_version = 9;");
         }},
        {"our save with a damaged page",
         [](const fs::path& f, const fs::path& dir) {
             {
                 // Uses a log of its own, so messages from the preparation do not mix with those
                 // the test checks.
                 engine::EngineLog quiet(false);
                 SqliteSaveStore store(dir, quiet);
                 for (int i = 0; i < 40; ++i)
                     store.saveString("keySlotData_" + std::to_string(i), std::string(1500, 'k'));
             }
             // The store was closed by the scope above, so its data is in the main file. Forty
             // values of 1500 characters make about 60000 bytes, far above the 24576 required
             // below.
             std::string bytes = kktest::readFile(f);
             ASSERT_GT(bytes.size(), 6u * 4096u);
             // The head of the third page: its type or chain pointer, which SQLite checks.
             for (std::size_t i = 2 * 4096; i < 2 * 4096 + 16; ++i) bytes[i] = '\xFF';
             kktest::writeFile(f, bytes);
         }},
    };
}

TEST_F(SqliteSaveStoreTest, AFileThatIsNotOurSaveIsMovedAsideAndTheGameStartsFresh) {
    for (const auto& c : damagedCases()) {
        SCOPED_TRACE(c.what);
        // All cases use the same folder, so whatever the last one left, files moved aside
        // included, has to go.
        for (auto& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
        log.clear();
        c.make(file(), dir.path());
        // Read before the store opens, since opening is what moves the file away.
        const std::string original = kktest::readFile(file());

        auto store = open();

        const auto aside = movedAside();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(kktest::readFile(aside[0]), original) << "the old file is kept as it was";
        // The warnings must name both the old place and the new one, so that the file can be found
        // again.
        EXPECT_TRUE(logged(LogLevel::Warning, file().string()));
        EXPECT_TRUE(logged(LogLevel::Warning, aside[0].string()));
        EXPECT_TRUE(store->isPersistent());
        EXPECT_FALSE(store->keyExists("keySlotData_1"));

        // A save into the replacement, read back by another store, shows that the fresh file is
        // complete and is not itself taken for damaged.
        store->saveInt("playedLevelCount", 3);
        store.reset();
        log.clear();
        auto reopened = open();
        EXPECT_EQ(reopened->loadInt("playedLevelCount", 0), 3);
        EXPECT_FALSE(anyWarningOrError()) << "the fresh save is ours";
        EXPECT_EQ(movedAside().size(), 1u);
    }
}

TEST_F(SqliteSaveStoreTest, ASecondDamagedFileGetsItsOwnName) {
    for (int round = 0; round < 2; ++round) {
        kktest::writeFile(file(), "broken " + std::to_string(round));
        // Creates a store and closes it at once. It moves the broken file aside and leaves a fresh
        // save, which the next round overwrites with other junk.
        open();
    }
    const auto aside = movedAside();
    ASSERT_EQ(aside.size(), 2u);
    // A directory is listed in no fixed order, so the contents are compared as a set. It also
    // shows that the second file did not replace the first.
    std::set<std::string> contents{kktest::readFile(aside[0]), kktest::readFile(aside[1])};
    EXPECT_EQ(contents, (std::set<std::string>{"broken 0", "broken 1"}));
}

TEST_F(SqliteSaveStoreTest, AFolderThatCannotBeCreatedLeavesAWorkingStoreInMemory) {
    // No folder can be made below a plain file, not even by root, so this fails on every machine.
    kktest::writeFile(dir / "occupied", "a file where the folder should be");
    SqliteSaveStore store(dir / "occupied" / "saves", log);

    EXPECT_FALSE(store.isPersistent());
    EXPECT_TRUE(logged(LogLevel::Error, (dir / "occupied" / "saves").string()));
    store.saveFloat("Dollar", 40.0f);
    store.saveRecord("generatedBoxData_", {{"locks", {1, 2}}});
    EXPECT_EQ(store.loadFloat("Dollar", 0.0f), 40.0f);
    EXPECT_TRUE(store.loadRecord("generatedBoxData_").has_value());
    // deleteFile has to work without a file as well: it empties the store in memory, which then
    // goes on taking saves.
    store.deleteFile();
    EXPECT_FALSE(store.keyExists("Dollar"));
    store.saveInt("after", 1);
    EXPECT_EQ(store.loadInt("after", 0), 1);
}

// Another process holding the save locked is no sign of damage: the file stays where it is.
TEST_F(SqliteSaveStoreTest, ASaveLockedByAnotherProcessIsLeftAlone) {
    { open()->saveInt("playedLevelCount", 8); }
    // A second connection in this process stands in for the other one; SQLite keeps connections
    // apart by the same locks.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    // In write-ahead mode BEGIN EXCLUSIVE alone would still let others read. Together with the
    // exclusive locking mode it keeps the store out altogether.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    {
        // Waits 50 ms for the lock instead of two seconds, then must carry on in memory and say
        // why.
        auto store = open(50);
        EXPECT_FALSE(store->isPersistent());
        EXPECT_TRUE(logged(LogLevel::Error, "in use by another process"));
        EXPECT_TRUE(movedAside().empty());
        store->saveInt("playedLevelCount", 9);  // kept for the session only
        EXPECT_EQ(store->loadInt("playedLevelCount", 0), 9);
    }
    sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    log.clear();
    // The file still holds 8: the 9 saved during the lock stayed in that session and was not
    // written later.
    EXPECT_EQ(open()->loadInt("playedLevelCount", 0), 8);
    EXPECT_FALSE(anyWarningOrError());
}

TEST_F(SqliteSaveStoreTest, AWriteThatFailsKeepsTheSessionGoingInMemoryWithEverythingSoFar) {
    auto store = open(50);
    store->saveInt("playedLevelCount", 4);
    // The first save has to be in the file before the lock is taken, so that only the second one
    // can fail.
    store->waitForCommits();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock and holds it, so the store can still read but its next
    // write fails once the timeout has passed.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);

    store->saveInt("currentLevel", 2);

    // Asked without waitForCommits in between, so the answer must already take the failed write
    // into account.
    EXPECT_FALSE(store->isPersistent());
    EXPECT_TRUE(logged(LogLevel::Error, "currentLevel"));
    EXPECT_EQ(store->loadInt("playedLevelCount", 0), 4);
    EXPECT_EQ(store->loadInt("currentLevel", 0), 2);
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

// A disk that fails on demand: the system's own file layer, but every write to a file whose
// name ends with `failingSuffix` fails while `failing` is set (a full disk, an I/O error).
struct FailingDisk {
    // SQLite calls plain functions that carry no object, so the state is static. It follows that
    // only one FailingDisk may exist at a time.
    static inline sqlite3_vfs* real = nullptr;
    static inline sqlite3_vfs vfs{};
    static inline bool failing = false;
    static inline std::string failingSuffix;

    struct File {
        sqlite3_file base;  // first: SQLite sees a sqlite3_file
        // The system's own file object, in a block of its own because its size is known only at
        // run time.
        sqlite3_file* inner;
        bool failsWhenAsked;
    };
    static inline sqlite3_io_methods methods{};

    // Valid because base is the first member, so both pointers have the same address.
    static File* self(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
    // Closes the system's file and frees the block that xOpen allocated for it. The outer File
    // belongs to SQLite, which made room for it by szOsFile.
    static int xClose(sqlite3_file* f) {
        const int rc =
            self(f)->inner->pMethods ? self(f)->inner->pMethods->xClose(self(f)->inner) : SQLITE_OK;
        sqlite3_free(self(f)->inner);
        return rc;
    }
    static int xWrite(sqlite3_file* f, const void* data, int n, sqlite3_int64 at) {
        // Returns before the system's file is touched, so not a single byte of the failing write
        // gets through.
        if (failing && self(f)->failsWhenAsked) return SQLITE_FULL;
        return self(f)->inner->pMethods->xWrite(self(f)->inner, data, n, at);
    }
    static int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags,
                     int* outFlags) {
        File* file = self(f);
        file->inner = static_cast<sqlite3_file*>(sqlite3_malloc(real->szOsFile));
        // Cleared so that pMethods is null if the system's open gives up before setting it; the
        // test after the open relies on that.
        std::memset(file->inner, 0, static_cast<std::size_t>(real->szOsFile));
        // SQLite passes a null name for temporary files.
        const std::string path = name ? name : "";
        // With the suffix "-wal", save.sqlite-wal can fail while save.sqlite itself is still
        // written. The length is tested first, so the subtraction cannot wrap.
        file->failsWhenAsked = path.size() >= failingSuffix.size() &&
                               path.compare(path.size() - failingSuffix.size(),
                                            failingSuffix.size(), failingSuffix) == 0;
        const int rc = real->xOpen(real, name, file->inner, flags, outFlags);
        // A null pMethods tells SQLite that there is nothing to close. xClose will not be called
        // then, so the inner block has to be freed here.
        if (rc != SQLITE_OK || !file->inner->pMethods) {
            sqlite3_free(file->inner);
            file->base.pMethods = nullptr;
            return rc;
        }
        // Every call but close and write goes straight to the system's file.
        methods = *file->inner->pMethods;
        methods.xClose = xClose;
        methods.xWrite = xWrite;
        // Each of these swaps the outer file for the inner one. Left as copied, the system's
        // function would be handed a File and read it as its own type.
        methods.xRead = [](sqlite3_file* g, void* d, int k, sqlite3_int64 o) {
            return self(g)->inner->pMethods->xRead(self(g)->inner, d, k, o);
        };
        methods.xTruncate = [](sqlite3_file* g, sqlite3_int64 size) {
            return self(g)->inner->pMethods->xTruncate(self(g)->inner, size);
        };
        methods.xSync = [](sqlite3_file* g, int fl) {
            return self(g)->inner->pMethods->xSync(self(g)->inner, fl);
        };
        methods.xFileSize = [](sqlite3_file* g, sqlite3_int64* size) {
            return self(g)->inner->pMethods->xFileSize(self(g)->inner, size);
        };
        methods.xLock = [](sqlite3_file* g, int l) {
            return self(g)->inner->pMethods->xLock(self(g)->inner, l);
        };
        methods.xUnlock = [](sqlite3_file* g, int l) {
            return self(g)->inner->pMethods->xUnlock(self(g)->inner, l);
        };
        methods.xCheckReservedLock = [](sqlite3_file* g, int* out) {
            return self(g)->inner->pMethods->xCheckReservedLock(self(g)->inner, out);
        };
        methods.xFileControl = [](sqlite3_file* g, int op, void* arg) {
            return self(g)->inner->pMethods->xFileControl(self(g)->inner, op, arg);
        };
        methods.xSectorSize = [](sqlite3_file* g) {
            return self(g)->inner->pMethods->xSectorSize(self(g)->inner);
        };
        methods.xDeviceCharacteristics = [](sqlite3_file* g) {
            return self(g)->inner->pMethods->xDeviceCharacteristics(self(g)->inner);
        };
        // The shared-memory calls carry the index of the write-ahead log; without them the store
        // could not use that mode normally through this layer.
        methods.xShmMap = [](sqlite3_file* g, int r, int sz, int ext, void volatile** p) {
            return self(g)->inner->pMethods->xShmMap(self(g)->inner, r, sz, ext, p);
        };
        methods.xShmLock = [](sqlite3_file* g, int off, int n, int fl) {
            return self(g)->inner->pMethods->xShmLock(self(g)->inner, off, n, fl);
        };
        methods.xShmBarrier = [](sqlite3_file* g) {
            self(g)->inner->pMethods->xShmBarrier(self(g)->inner);
        };
        methods.xShmUnmap = [](sqlite3_file* g, int del) {
            return self(g)->inner->pMethods->xShmUnmap(self(g)->inner, del);
        };
        // Memory-mapped reading came with version 3 of this table. Announcing version 2 keeps
        // SQLite from calling the two null entries.
        methods.xFetch = nullptr;
        methods.xUnfetch = nullptr;
        if (methods.iVersion > 2) methods.iVersion = 2;
        file->base.pMethods = &methods;
        return SQLITE_OK;
    }

    // Installed as the default file layer for as long as it lives.
    explicit FailingDisk(std::string suffix) {
        failingSuffix = std::move(suffix);
        failing = false;
        // The default layer has to be looked up before this one takes its place, or the calls
        // would lead back here.
        real = sqlite3_vfs_find(nullptr);
        vfs = *real;
        vfs.zName = "failing-disk";
        // SQLite allocates this many bytes for each open file, so it must be the size of File and
        // not that of the system's type.
        vfs.szOsFile = static_cast<int>(sizeof(File));
        vfs.xOpen = xOpen;
        // The 1 makes this layer the default. A connection picks its layer when it opens, so a
        // FailingDisk has to be made before the store it is meant for.
        sqlite3_vfs_register(&vfs, 1);
    }
    ~FailingDisk() {
        // Puts the system's layer back as the default. In the tests the disk is declared before
        // the store and so is destroyed after it, when no file uses these functions any more.
        sqlite3_vfs_unregister(&vfs);
        sqlite3_vfs_register(real, 1);
    }
};

TEST_F(SqliteSaveStoreTest, ACommitThatFailsKeepsTheWholeTransactionInMemory) {
    FailingDisk disk("-wal");
    auto store = open(50);
    ASSERT_TRUE(store->isPersistent());
    store->saveInt("playedLevelCount", 4);
    store->saveInt("currentLevel", 1);
    // Puts level 1 and count 4 safely into the file; this is the state that must be found after
    // the failure.
    store->waitForCommits();
    // Mixes an overwrite, a new record and a delete, so that a transaction kept only in part would
    // show in one of the three.
    store->beginTransaction();
    store->saveInt("currentLevel", 2);
    store->saveRecord("keySlotData_0", nlohmann::json{{"keys", {1, 2}}});
    store->deleteKey("playedLevelCount");
    FailingDisk::failing = true;  // the disk fills up as the action commits
    store->commitTransaction();
    // The disk must keep failing until the writer is done; switching it back earlier could let the
    // commit succeed.
    store->waitForCommits();
    FailingDisk::failing = false;

    EXPECT_FALSE(store->isPersistent());
    EXPECT_TRUE(logged(LogLevel::Error, "committing the save failed"));
    // The session reads the action it just made, whole.
    EXPECT_EQ(store->loadInt("currentLevel", 0), 2);
    EXPECT_EQ(store->loadRecord("keySlotData_0"), (nlohmann::json{{"keys", {1, 2}}}));
    EXPECT_FALSE(store->keyExists("playedLevelCount"));
    store->saveInt("currentLevel", 3);  // and plays on in memory
    EXPECT_EQ(store->loadInt("currentLevel", 0), 3);
    store.reset();
    // The file keeps the last state it committed: the action is there whole or not at all.
    log.clear();
    // Opened with the disk working again. None of the transaction's three changes may be in the
    // file, nor the level 3 that was saved after it.
    auto reopened = open();
    EXPECT_EQ(reopened->loadInt("currentLevel", 0), 1);
    EXPECT_EQ(reopened->loadInt("playedLevelCount", 0), 4);
    EXPECT_FALSE(reopened->keyExists("keySlotData_0"));
}

// The committed count is what the file holds: a save a failing disk kept in memory only is not
// counted, nor is anything the session saves after it, however the save was written.
TEST_F(SqliteSaveStoreTest, SavesKeptInMemoryAfterADiskFailureAreNotCountedAsCommitted) {
    struct Case {
        const char* what;
        std::function<void(SaveStore&)> save;
    };
    const nlohmann::json slot = {{"isUnlocked", true}, {"keyIndices", {0, 0}}};
    // Each case counts as one save, though they reach the file differently: a single value,
    // several records, and values together with a delete.
    const Case cases[] = {
        {"one value", [](SaveStore& s) { s.saveInt("currentLevel", 2); }},
        {"a move's two records",
         [&](SaveStore& s) {
             s.beginTransaction();
             s.saveRecord("keySlotData_0", slot);
             s.saveRecord("keySlotData_3", slot);
             s.commitTransaction();
         }},
        {"values and a delete",
         [](SaveStore& s) {
             s.beginTransaction();
             s.saveInt("currentLevel", 2);
             s.deleteKey("playedLevelCount");
             s.commitTransaction();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FailingDisk disk("-wal");
        kktest::TempDir where;
        std::uint64_t madeBefore = 0;
        std::mutex mutex;
        std::vector<std::uint64_t> heard;
        {
            // Errors are expected here and are not what this test looks at, so they go to a
            // separate log.
            engine::EngineLog quiet(false);
            SqliteSaveStore store(where.path(), quiet, 50);
            ASSERT_TRUE(store.isPersistent());
            store.onCommitted([&](std::uint64_t through) {
                std::lock_guard lock(mutex);
                heard.push_back(through);
            });
            store.saveInt("playedLevelCount", 4);
            store.waitForCommits();
            ASSERT_EQ(store.savesCommitted(), store.savesMade());
            // This is 1, the only save that ever reaches the file.
            madeBefore = store.savesMade();

            FailingDisk::failing = true;  // the disk fills up
            c.save(store);
            store.waitForCommits();
            FailingDisk::failing = false;
            EXPECT_FALSE(store.writesToFile());
            store.saveInt("tutorialStep", 3);  // play goes on in memory
            store.waitForCommits();

            // One save from the case and one for tutorialStep: 3 are made in all, and the
            // committed count stays at 1.
            EXPECT_EQ(store.savesMade(), madeBefore + 2);
            EXPECT_EQ(store.savesCommitted(), madeBefore) << "the file holds the first save only";
            EXPECT_EQ(store.loadInt("tutorialStep", 0), 3);
            // Takes the callback off before the store closes, so the list holds just what was
            // reported during play.
            store.onCommitted(nullptr);
        }
        // Read without the mutex, as the store is gone and nothing can add to the list.
        EXPECT_EQ(heard, std::vector<std::uint64_t>{madeBefore});
        // The file is read directly, to show that the committed count tells the truth about it.
        const kktest::SaveFile file = kktest::SaveFile::read(where / SqliteSaveStore::kFileName);
        EXPECT_EQ(file.value("playedLevelCount"), nlohmann::json(4));
        EXPECT_FALSE(file.value("currentLevel").has_value());
        EXPECT_FALSE(file.value("keySlotData_0").has_value());
        EXPECT_FALSE(file.value("tutorialStep").has_value());
    }
}

// ---- crash safety ------------------------------------------------------------------------

// Saves 1, 2, 3 ... under keys of their own and reports each one on `out` once it was committed.
[[noreturn]] void saveUntilKilled(const fs::path& dir, int out) {
    // Leaves with _exit on every path: this is a forked child, and an ordinary return or exit
    // would run the test program's remaining code and exit handlers a second time. The codes are 3
    // for a store without a file and 2 for a failed report to the parent.
    engine::EngineLog quiet(false);
    SqliteSaveStore store(dir, quiet);
    if (!store.isPersistent()) _exit(3);
    for (int i = 1; i < 10'000'000; ++i) {
        store.saveInt("step_" + std::to_string(i), i);
        store.saveInt("last", i);
        // The report below may only follow this wait. It is what makes each number the parent
        // reads a promise that the save is in the file.
        store.waitForCommits();
        if (::write(out, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(2);
    }
    _exit(0);
}

TEST_F(SqliteSaveStoreTest, AKilledProcessLosesNoCommittedSave) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        // Does not come back, so the child never runs the checks meant for the parent.
        saveUntilKilled(dir.path(), fds[1]);
    }
    ::close(fds[1]);

    // The parent has closed its own writing end above. Only then does read return 0 once the child
    // is dead; otherwise the second loop below would wait forever.
    std::vector<int> committed;
    int value = 0;
    while (committed.size() < 400 &&
           ::read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value))
        committed.push_back(value);
    ::kill(child, SIGKILL);
    // What the child reported before the signal landed counts too.
    while (::read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value))
        committed.push_back(value);
    ::close(fds[0]);
    // SIGKILL cannot be caught, so the child had no chance to close its store. Being ended by a
    // signal proves that it was stopped in the middle of its work.
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ran to its end instead of being killed";
    ASSERT_GE(committed.size(), 400u);

    // The first opening after the kill: SQLite recovers the latest commits from the log beside the
    // file, which must not be taken for damage.
    auto store = open();
    EXPECT_TRUE(store->isPersistent());
    EXPECT_TRUE(movedAside().empty()) << "the killed writer's file is intact";
    EXPECT_FALSE(anyWarningOrError());
    for (int v : committed) ASSERT_EQ(store->loadInt("step_" + std::to_string(v), -1), v);
    // The child may have committed one more round and been killed before reporting it, so a higher
    // number is right as well.
    EXPECT_GE(store->loadInt("last", -1), committed.back());
}

// A write-ahead log that lost its database (deleted by hand after a crash) still holds
// saves; SQLite would silently drop it when the new save opens, so it is kept aside.
TEST_F(SqliteSaveStoreTest, ALeftoverLogWithoutItsDatabaseIsMovedAside) {
    // A killed writer is the way to get a log full of saves, since SQLite normally folds the log
    // into the database and removes it when the last connection closes.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        saveUntilKilled(dir.path(), fds[1]);
    }
    ::close(fds[1]);
    // Fifty reports mean fifty committed rounds, so the log surely has something in it when the
    // kill comes.
    int value = 0;
    for (int n = 0; n < 50; ++n)
        ASSERT_EQ(::read(fds[0], &value, sizeof value), static_cast<ssize_t>(sizeof value));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(fds[0]);
    const fs::path wal = dir / "save.sqlite-wal";
    ASSERT_TRUE(fs::exists(wal));
    // Kept in memory before the store opens, to compare with the copy that was moved aside.
    const std::string walBytes = kktest::readFile(wal);
    // Removes the database only; the log beside it stays behind as an orphan.
    fs::remove(file());

    auto store = open();
    EXPECT_TRUE(store->isPersistent());
    // The old saves must not slip into the new game: the store starts empty and the log is only
    // kept.
    EXPECT_FALSE(store->keyExists("step_1"));
    EXPECT_TRUE(logged(LogLevel::Warning, file().string()));
    bool kept = false;
    for (auto& e : fs::directory_iterator(dir.path())) {
        const std::string name = e.path().filename().string();
        // movedAside() leaves companion files out, so the log is looked for here by the start and
        // the end of its name.
        if (name.rfind("save.sqlite.damaged-", 0) == 0 && name.size() > 4 &&
            name.substr(name.size() - 4) == "-wal")
            kept = kktest::readFile(e.path()) == walBytes;
    }
    EXPECT_TRUE(kept) << "the leftover log is kept beside, not deleted";
}

// A folder that cannot be written (a read-only mount, a full disk) with an intact save in it:
// the session starts from that save and plays on in memory, saying that nothing is written.
// Run in a child that is not root where the test runs as root, since root writes anywhere.
int openReadOnlyFolder(const fs::path& dir, int expectedLast) {
    // The group is changed first, since after giving up the root user the process may no longer do
    // so. The different return values tell the parent which check failed.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 10;
    engine::EngineLog log(false);
    SqliteSaveStore store(dir, log);
    if (store.isPersistent()) return 11;
    if (!log.contains(LogLevel::Error, "will not be saved")) return 12;
    if (store.loadInt("playedLevelCount", -1) != 8) return 13;
    if (store.loadRecord("keySlotData_0") != nlohmann::json{{"isUnlocked", true}}) return 14;
    // 0 means that no writer was killed and there is no "last" to look for. Otherwise the value
    // may be higher than the last one reported, but not lower.
    if (expectedLast > 0 && store.loadInt("last", -1) < expectedLast) return 15;
    store.saveInt("playedLevelCount", 9);  // played on in memory
    if (store.loadInt("playedLevelCount", -1) != 9) return 16;
    return 0;
}

TEST_F(SqliteSaveStoreTest, AnIntactSaveInAFolderThatCannotBeWrittenIsPlayedOnInMemory) {
    // The first round has a cleanly closed save. In the second the newest values are only in the
    // log, which must be read although nothing can be written beside it.
    for (const bool killedWriter : {false, true}) {
        kktest::TempDir folder;
        // A folder inside the temporary one, so that write permission can be taken from it alone.
        const fs::path saves = folder / "saves";
        int last = 0;
        {
            auto store = std::make_unique<SqliteSaveStore>(saves, log);
            store->saveInt("playedLevelCount", 8);
            store->saveRecord("keySlotData_0", {{"isUnlocked", true}});
        }
        if (killedWriter) {
            // The latest saves are still in the write-ahead log beside the file.
            int fds[2];
            ASSERT_EQ(::pipe(fds), 0);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::close(fds[0]);
                saveUntilKilled(saves, fds[1]);
            }
            ::close(fds[1]);
            // After 30 reports `last` holds the newest one, and the child in the read-only folder
            // must find at least that number.
            for (int n = 0; n < 30; ++n)
                ASSERT_EQ(::read(fds[0], &last, sizeof last), static_cast<ssize_t>(sizeof last));
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            ::close(fds[0]);
            ASSERT_TRUE(fs::exists(saves / "save.sqlite-wal"));
        }
        const std::string before = kktest::readFile(saves / SqliteSaveStore::kFileName);
        // The child may run as another user, so it needs to pass through the outer folder and read
        // the files. Only `saves` loses write permission, which keeps new files from being made in
        // it.
        fs::permissions(folder.path(), fs::perms(0755));
        for (auto& e : fs::directory_iterator(saves)) fs::permissions(e.path(), fs::perms(0644));
        fs::permissions(saves, fs::perms(0555));

        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The checks run in a child because giving up root cannot be undone for the rest of the
        // test program. The result comes back as the exit status.
        if (child == 0) _exit(openReadOnlyFolder(saves, last));
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Write permission is given back before the results are looked at, so the temporary folder
        // can be cleaned up even if a check failed.
        fs::permissions(saves, fs::perms(0755));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "killed writer " << killedWriter << ": check " << WEXITSTATUS(status) << " failed";
        EXPECT_EQ(kktest::readFile(saves / SqliteSaveStore::kFileName), before)
            << "the save is left as it was";
    }
}

}  // namespace
