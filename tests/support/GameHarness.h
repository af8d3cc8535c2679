#pragma once

// GameHarness: the real game, headless, on a save folder of its own, driven like a player.
//
//     kktest::GameHarness game;              // boots scenes 0 -> 1 -> 2 and starts the board
//     ASSERT_TRUE(game.tap("KeySlot_0")) << game.why();
//     ASSERT_TRUE(game.tap("KeySlot_3")) << game.why();
//     game.seconds(1.0);                     // let the flights land
//     EXPECT_EQ(game.game()["slots"][3]["keys"].size(), 4u);
//     game.click("GetKeyButton");
//     game.pause(); game.resume(); game.quit();
//     game.relaunch();                       // a new process on the same save folder
//
// A fresh save starts the first-play tutorial, which lets only the slots it points at take
// taps. A test that plays freely boots on a save whose tutorial is done:
//     kktest::GameHarness game(kktest::GameHarness::afterTutorial());
//
// tap(name) projects the centre of the object's box collider through the main camera and
// presses the pointer there for one frame, so the game's own ray cast decides what is hit
// (exactly what the script command `tap NAME` does). click(name) clicks the object's Button
// as a player would: nothing happens (and false comes back) while it is not interactable.
// game() is the `game` section of the state dump; state() the whole dump.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "frontend/headless/GameHost.h"
#include "frontend/headless/LaunchOptions.h"
#include "frontend/headless/PlayerInput.h"
#include "game/GameScenes.h"
#include "platform/Scenes.h"
#include "platform/StateSections.h"
#include "platform/Widgets.h"
#include "support/TempDir.h"
#include "support/TutorialSave.h"

namespace kktest {

class GameHarness {
  public:
    static constexpr int kGameSceneIndex = 2;

    struct Options {
        std::uint64_t seed = 1;
        bool boot = true;  // false: call boot() yourself (e.g. after seeding the save folder)
        bool tutorialCompleted =
            false;  // true: the save says the tutorial is done before the first boot
        int width = 540, height = 960;  // the screen the game projects onto
        bool developer = false;         // a developer's run (--developer)
        std::filesystem::path contentDir =
#ifdef KK_SOURCE_CONTENT_DIR
            KK_SOURCE_CONTENT_DIR;
#else
            "content";
#endif
    };

    GameHarness() : GameHarness(Options{}) {}
    explicit GameHarness(Options options) : options_(std::move(options)) {
        if (options_.tutorialCompleted) markTutorialCompleted(saveDir_.path());
        if (options_.boot) boot();
    }

    // Options of a player who has finished the tutorial (free play from the first tap).
    static Options afterTutorial(std::uint64_t seed = 1) {
        Options o;
        o.seed = seed;
        o.tutorialCompleted = true;
        return o;
    }
    // A developer's run past the tutorial: SETTINGS also holds the developer section.
    static Options developerAfterTutorial(std::uint64_t seed = 1) {
        Options o = afterTutorial(seed);
        o.developer = true;
        return o;
    }
    ~GameHarness() {
        input_.reset();
        host_.reset();
    }
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // Starts a session on the save folder and runs until the game scene has had its first
    // frame (its components have started). False, with why(), when it never got there.
    bool boot() {
        host_.reset();
        LaunchOptions lo;
        lo.headless = true;
        lo.saveDir = saveDir_.path();
        lo.contentDir = options_.contentDir;
        lo.seed = options_.seed;
        lo.seedGiven = true;
        lo.quiet = true;
        lo.width = options_.width;
        lo.height = options_.height;
        lo.developer = options_.developer;
        host_ = std::make_unique<GameHost>(lo, registerGameScenes);
        input_ = std::make_unique<PlayerInput>(host_->input());
        if (!host_->boot()) return fail("scene 0 did not load");
        // Build index 2 is the game scene; in scene mode a saved level may open a later one.
        for (int i = 0; i < 120 && platform::scenes().activeSceneBuildIndex() < kGameSceneIndex;
             ++i)
            host_->frame();
        if (platform::scenes().activeSceneBuildIndex() < kGameSceneIndex)
            return fail("the game scene was not reached; active scene " +
                        std::to_string(platform::scenes().activeSceneBuildIndex()));
        host_->frame();  // the game scene's starts run in this frame
        return true;
    }

    // A new session on the same save folder, as after the app was killed and opened again.
    // Whatever the test wants saved first (pause, quit) it does itself before.
    bool relaunch() {
        input_.reset();
        host_.reset();
        return boot();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) host_->frame();
    }
    void seconds(double s) {
        frames(static_cast<int>(s / host_->options().fixedStep + 0.5));
    }

    // A press on the object's collider for one frame, then the release in the next.
    bool tap(const std::string& name) {
        platform::SceneObject* object = platform::scenes().findObject(name);
        if (!object) return fail("no active object named '" + name + "'");
        std::string why;
        std::optional<glm::vec2> point = PlayerInput::tapPoint(*object, why);
        if (!point) return fail("cannot tap '" + name + "': " + why);
        return tapAt(*point);
    }
    // A press at a screen point (pixels, origin bottom-left).
    bool tapAt(glm::vec2 point) {
        input_->press(point);
        host_->frame();
        input_->release();
        host_->frame();
        return true;
    }
    // Clicks the object's Button; false when there is none or it cannot be clicked now.
    bool click(const std::string& name) {
        platform::SceneObject* object = platform::scenes().findObject(name);
        if (!object) return fail("no active object named '" + name + "'");
        auto* button = object->getComponent<platform::Button>();
        if (!button) return fail("'" + name + "' has no Button");
        if (!platform::ui().click(*button)) return fail("'" + name + "' cannot be clicked now");
        return true;
    }
    // Types into the object's InputField as a player (and the script command `type`) does: the
    // field takes the focus, gets the text during one frame, and the edit ends.
    bool type(const std::string& name, const std::string& text) {
        platform::SceneObject* object = platform::scenes().findObject(name);
        if (!object) return fail("no active object named '" + name + "'");
        auto* field = object->getComponent<platform::InputField>();
        if (!field) return fail("'" + name + "' has no InputField");
        platform::ui().focus(field);
        field->setText(text);
        host_->frame();
        if (platform::ui().focusedField() == field) platform::ui().focus(nullptr);
        return true;
    }
    // Moves the object's Slider through its listeners (the script command `slide`).
    bool slide(const std::string& name, float value) {
        platform::SceneObject* object = platform::scenes().findObject(name);
        if (!object) return fail("no active object named '" + name + "'");
        auto* slider = object->getComponent<platform::Slider>();
        if (!slider) return fail("'" + name + "' has no Slider");
        slider->setValue(value);
        return true;
    }

    void pause() {
        host_->pause(true);
    }
    void resume() {
        host_->pause(false);
    }
    void quit() {
        host_->quit();
    }

    // The game's own view of itself (see flow/GameStateSection.cpp for the fields).
    nlohmann::json game() const {
        return platform::stateSections().collect().value("game", nlohmann::json());
    }
    // The whole state dump (scene tree, sections); does not consume the log.
    nlohmann::json state() const {
        return host_->stateDump().build(false);
    }

    GameHost& host() {
        return *host_;
    }
    engine::Engine& engine() {
        return host_->engine();
    }
    PlayerInput& input() {
        return *input_;
    }
    const std::filesystem::path& saveDir() const {
        return saveDir_.path();
    }
    // Why the last tap, click or boot failed.
    const std::string& why() const {
        return why_;
    }

  private:
    bool fail(std::string why) {
        why_ = std::move(why);
        return false;
    }

    Options options_;
    TempDir saveDir_;
    std::unique_ptr<GameHost> host_;
    std::unique_ptr<PlayerInput> input_;
    std::string why_;
};

}  // namespace kktest
