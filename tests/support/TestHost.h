#pragma once

#include <memory>
#include <sstream>
#include <string>

#include "frontend/headless/GameHost.h"
#include "frontend/headless/LaunchOptions.h"
#include "frontend/headless/PlayerInput.h"
#include "frontend/headless/ScriptParser.h"
#include "frontend/headless/ScriptRunner.h"
#include "platform/Scenes.h"
#include "support/TempDir.h"

namespace kktest {

// A booted GameHost on a save folder of its own, with one test scene at build index 0, and a
// script runner over it whose output and notes are kept for the test to read.
//     kktest::TestHost app([] { /* build the scene */ });
//     ScriptResult r = app.run("frames 3\nexpect frame == 3\n");
class TestHost {
  public:
    explicit TestHost(
        platform::SceneBuilder scene = [] {}, LaunchOptions options = {}) {
        options.saveDir = saveDir_.path();
        options.contentDir = KK_SOURCE_CONTENT_DIR;
        options.quiet = true;
        host_ = std::make_unique<GameHost>(
            options, [scene](platform::Scenes& s) { s.registerScene(0, "Test", scene); });
        host_->boot();
        input_ = std::make_unique<PlayerInput>(host_->input());
    }

    GameHost& host() { return *host_; }
    PlayerInput& input() { return *input_; }
    const TempDir& saveDir() const { return saveDir_; }

    ScriptResult run(const std::string& script) {
        ScriptRunner runner(*host_, *input_, out_, notes_);
        return runner.run(ScriptParser::parse(script, "test.kks"));
    }
    std::string out() const { return out_.str(); }
    std::string notes() const { return notes_.str(); }

  private:
    TempDir saveDir_;
    std::unique_ptr<GameHost> host_;
    std::unique_ptr<PlayerInput> input_;
    std::ostringstream out_;
    std::ostringstream notes_;
};

}  // namespace kktest
