#pragma once

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"

// One engine for a whole fuzzing run, on a scratch folder (content copied from the source tree,
// a save folder of its own), quiet, so loaders that read through the platform find it installed.
class FuzzSession {
  public:
    static FuzzSession& get() {
        static FuzzSession session;
        return session;
    }
    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path contentDir() const { return root_ / "content"; }
    engine::Engine& engine() { return *engine_; }

    ~FuzzSession() {
        engine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

  private:
    FuzzSession() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kk-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) abort();
        root_ = pattern;
        std::filesystem::copy(KK_SOURCE_CONTENT_DIR, contentDir(),
                              std::filesystem::copy_options::recursive);
        engine::EngineOptions options;
        options.saveDir = root_ / "save";
        options.contentDir = contentDir();
        options.logToStderr = false;
        engine_ = std::make_unique<engine::Engine>(options);
    }
    std::filesystem::path root_;
    std::unique_ptr<engine::Engine> engine_;
};
