#include "frontend/web/WebSaveSync.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "engine/SqliteSaveStore.h"

namespace {

std::string folder_;
std::string written_;  // the files' sizes and times when the last write began
bool known_ = false;   // written_ holds the folder as it was read back

// clang-format off
// The page's script (save-storage.js) starts the same folder before main; a second start is
// nothing.
EM_JS(void, kk_storage_start, (const char* folderText), {
    Module.kkStartStorage(UTF8ToString(folderText));
});

EM_JS(int, kk_storage_state, (), { return Module.kkStorage ? Module.kkStorage.state : 0; });
EM_JS(int, kk_storage_writing, (), { return Module.kkStorage && Module.kkStorage.writing ? 1 : 0; });
EM_JS(int, kk_storage_written, (), { return Module.kkStorage ? Module.kkStorage.written : 0; });
EM_JS(char*, kk_storage_refusal, (), {
    var text = Module.kkStorage ? Module.kkStorage.refusal : "";
    var size = lengthBytesUTF8(text) + 1;
    var p = _malloc(size);
    stringToUTF8(text, p, size);
    return p;
});

EM_JS(void, kk_storage_write_again, (), { Module.kkStorage.again = true; });

EM_JS(void, kk_storage_write, (), {
    var s = Module.kkStorage;
    s.writing = true;
    FS.syncfs(false, function(error) {
        s.writing = false;
        // Files changed while this write ran: they go out at once, as a hidden page may get
        // no frame that would send them.
        if (s.again) {
            s.again = false;
            _kk_storage_write_again_now();
        }
        if (error) {
            s.refusal = String(error && error.message ? error.message : error);
            console.warn("kestrune-keys: the browser did not store the save: " + s.refusal);
            if (Module.kkShowStorageProblem) Module.kkShowStorageProblem(s.refusal);
        } else {
            s.written++;
            if (Module.kkOnSaveStored) Module.kkOnSaveStored(s.written);
        }
    });
});
// clang-format on

}  // namespace

void WebSaveSync::start(const std::string& folder) {
    folder_ = folder;
    kk_storage_start(folder.c_str());
}

WebSaveSync::State WebSaveSync::state() {
    switch (kk_storage_state()) {
        case 1:
            return State::Loaded;
        case 2:
            return State::Refused;
        default:
            return State::Loading;
    }
}

std::string WebSaveSync::refusal() {
    char* text = kk_storage_refusal();
    std::string out = text;
    std::free(text);
    return out;
}

bool WebSaveSync::writing() {
    return kk_storage_writing() != 0;
}

int WebSaveSync::writesDone() {
    return kk_storage_written();
}

std::string WebSaveSync::fingerprint() {
    // The store's file, its log and the log's index: a commit changes at least one of them.
    std::string out;
    const std::string file = folder_ + "/" + engine::SqliteSaveStore::kFileName;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        struct stat st {};
        if (::stat((file + suffix).c_str(), &st) == 0)
            out += std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
                   std::to_string(st.st_mtim.tv_nsec) + ";";
        else
            out += "-;";
    }
    return out;
}

bool WebSaveSync::pending() {
    if (state() != State::Loaded) return false;
    return writing() || (known_ && fingerprint() != written_);
}

void WebSaveSync::afterFrame() {
    if (state() != State::Loaded) return;
    std::string now = fingerprint();
    if (!known_) {
        known_ = true;
        written_ = now;
    }
    if (now == written_) return;
    written_ = std::move(now);
    // One write at a time: a change made during one goes out as soon as it ends.
    if (writing())
        kk_storage_write_again();
    else
        kk_storage_write();
}

extern "C" EMSCRIPTEN_KEEPALIVE void kk_storage_write_again_now() {
    kk_storage_write();
}
