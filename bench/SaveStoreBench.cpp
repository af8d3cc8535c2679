// What a committed save costs next to the bare SQLite upsert it is made of: the same row,
// the same pragmas (WAL, synchronous=NORMAL, pages of 2 KB), in the same run. The store's own
// work (its copy of the value, the hand-over to its writer, binding, its kind column, error
// checks) should stay well within 1.5x of the bare statement.
//
// The files go to the system's temp folder; TMPDIR picks another disk to measure.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "engine/EngineLog.h"
#include "engine/SqliteSaveStore.h"
#include "support/TempDir.h"

namespace {

void BM_CommittedSave(benchmark::State& state) {
    kktest::TempDir dir;
    engine::EngineLog log(false);
    engine::SqliteSaveStore store(dir.path(), log);
    if (!store.isPersistent()) {
        state.SkipWithError("the save store could not open its file");
        return;
    }
    int value = 0;
    for (auto _ : state) {
        store.saveInt("Dollar", ++value);
        store.waitForCommits();
    }
    if (store.loadInt("Dollar", -1) != value) state.SkipWithError("the last save did not land");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CommittedSave)->UseRealTime();

// One int in a commit of its own, or (`move`) the two slot records a move writes, in one
// transaction.
void bareUpsert(benchmark::State& state, const char* synchronous, bool move = false) {
    kktest::TempDir dir;
    sqlite3* db = nullptr;
    const std::string file = (dir.path() / "bare.sqlite").string();
    if (sqlite3_open_v2(file.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the bare database");
        sqlite3_close(db);
        return;
    }
    const std::string setup =
        std::string("PRAGMA page_size=2048; PRAGMA journal_mode=WAL; PRAGMA synchronous=") +
        synchronous +
        ";"
        "CREATE TABLE save_values(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
        "WITHOUT ROWID;";
    sqlite3_stmt* upsert = nullptr;
    if (sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(
            db,
            "INSERT INTO save_values(key, kind, value) VALUES(?1, ?2, ?3) "
            "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
            -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
        return;
    }
    const std::string key = "Dollar";
    const std::string slots[] = {"keySlotData_0", "keySlotData_3"};
    const std::string full = R"({"isUnlocked":true,"keyIndices":[0,0,0,0,0,0],"price":0})";
    const std::string empty = R"({"isUnlocked":true,"keyIndices":[],"price":0})";
    int value = 0;
    for (auto _ : state) {
        if (!move) {
            sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_int(upsert, 2, 1);
            sqlite3_bind_int(upsert, 3, ++value);
            if (sqlite3_step(upsert) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
            sqlite3_reset(upsert);
            continue;
        }
        ++value;
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int i = 0; i < 2; ++i) {
            const std::string& record = (value + i) % 2 ? full : empty;
            sqlite3_bind_text(upsert, 1, slots[i].data(), static_cast<int>(slots[i].size()),
                              SQLITE_STATIC);
            sqlite3_bind_int(upsert, 2, 5);
            sqlite3_bind_text(upsert, 3, record.data(), static_cast<int>(record.size()),
                              SQLITE_STATIC);
            if (sqlite3_step(upsert) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
            sqlite3_reset(upsert);
        }
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            state.SkipWithError(sqlite3_errmsg(db));
    }
    sqlite3_finalize(upsert);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations());
}

void BM_BareSqliteUpsert(benchmark::State& state) {
    bareUpsert(state, "NORMAL");
}
BENCHMARK(BM_BareSqliteUpsert)->UseRealTime();

// For reference only: what the same upsert costs with the fsync of every commit that FULL adds.
void BM_BareSqliteUpsertSynchronousFull(benchmark::State& state) {
    bareUpsert(state, "FULL");
}
BENCHMARK(BM_BareSqliteUpsertSynchronousFull)->UseRealTime();

// The bare SQLite part of BM_CommittedMove: its two slot records in one transaction.
void BM_BareSqliteMove(benchmark::State& state) {
    bareUpsert(state, "NORMAL", true);
}
BENCHMARK(BM_BareSqliteMove)->UseRealTime();

}  // namespace
