/*
 * Decides whether a path leads to the save or its SQLite companions by comparing both sides after
 * links and dots are resolved.
 */
#include "frontend/headless/SaveFilePaths.h"

namespace {

std::filesystem::path resolved(const std::filesystem::path& p) {
    std::error_code ec;
    std::filesystem::path r = std::filesystem::weakly_canonical(p, ec);
    return ec ? std::filesystem::absolute(p, ec).lexically_normal() : r;
}

}  // namespace

bool SaveFilePaths::names(const std::filesystem::path& file,
                          const std::filesystem::path& saveFile) {
    if (saveFile.empty() || file.empty()) return false;
    const std::filesystem::path target = resolved(file);
    // The suffix is appended to the whole file name: for "a.db" the checks cover "a.db",
    // "a.db-wal", "a.db-shm" and "a.db-journal".
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::filesystem::path companion = saveFile;
        companion += suffix;
        if (target == resolved(companion)) return true;
    }
    return false;
}
