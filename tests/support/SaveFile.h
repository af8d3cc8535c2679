/*
 * Opens a SQLite save read-only, runs the integrity check and, only when the verdict is ok, copies
 * the rows of save_values into a map of JSON values. The result is a detached snapshot: the
 * database is closed before it is returned, so later writes to the file do not show in it.
 * Failures to open or check end up as text in integrity, so sound() tells a bad file from one that
 * holds no values.
 */
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace kktest {

// A save file as a test sees it from outside the game: SQLite's integrity verdict and every
// saved value (numbers as numbers, records parsed), read without changing the file.
struct SaveFile {
    std::string integrity;  // "ok" for a sound file; the error otherwise
    std::map<std::string, nlohmann::json> values;

    bool sound() const { return integrity == "ok"; }
    // An absent key gives nullopt, which is distinct from a present key whose JSON value is null.
    std::optional<nlohmann::json> value(const std::string& key) const {
        auto it = values.find(key);
        if (it == values.end()) return std::nullopt;
        return it->second;
    }

    static SaveFile read(const std::filesystem::path& file) {
        SaveFile out;
        sqlite3* db = nullptr;
        // SQLite normally hands back a handle even when opening fails; it carries the error
        // message and still has to be closed. It is null only when memory ran out, and closing
        // null does nothing.
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            out.integrity =
                std::string("cannot open: ") + (db ? sqlite3_errmsg(db) : "out of memory");
            sqlite3_close(db);
            return out;
        }
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            out.integrity = t ? reinterpret_cast<const char*>(t) : "";
        } else {
            out.integrity = sqlite3_errmsg(db);
        }
        sqlite3_finalize(st);
        if (out.sound() && sqlite3_prepare_v2(db, "SELECT key, kind, value FROM save_values", -1,
                                              &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                const int kind = sqlite3_column_int(st, 1);
                nlohmann::json v;
                switch (sqlite3_column_type(st, 2)) {
                    case SQLITE_INTEGER:
                        v = sqlite3_column_int64(st, 2);
                        break;
                    case SQLITE_FLOAT:
                        v = sqlite3_column_double(st, 2);
                        break;
                    case SQLITE_TEXT: {
                        const std::string text =
                            reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
                        // Text of kind 5 is parsed with exceptions off, so malformed JSON becomes
                        // a discarded value instead of ending the read; other text stays a string,
                        // digits included.
                        v = kind == 5 ? nlohmann::json::parse(text, nullptr, false)
                                      : nlohmann::json(text);
                        break;
                    }
                    default:
                        break;
                }
                out.values[key] = v;
            }
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        return out;
    }
};

}  // namespace kktest
