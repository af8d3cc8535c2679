#pragma once

// Shared pieces of the window tests: they need a display (CI gives them Xvfb through
// tools/test.sh) and skip without one. Mesa's software renderer draws, SDL's dummy audio
// driver stands in for a sound card, so the tests see the same paths a player's machine runs.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/InputState.h"
#include "frontend/headless/GameHost.h"
#include "frontend/headless/LaunchOptions.h"
#include "frontend/headless/PlayerInput.h"
#include "frontend/window/GameWindow.h"
#include "game/GameScenes.h"
#include "platform/Scenes.h"
#include "platform/StateSections.h"
#include "support/GameLaunch.h"
#include "support/TempDir.h"
#include "support/TutorialSave.h"

namespace kktest {

inline bool haveDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return false;
}

// Software rendering and silent audio unless the caller chose otherwise.
inline void useTestDrivers() {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

#define KK_REQUIRE_DISPLAY()                                                        \
    do {                                                                            \
        if (!::kktest::haveDisplay()) GTEST_SKIP() << "no display (DISPLAY unset)"; \
        ::kktest::useTestDrivers();                                                 \
    } while (0)

constexpr int kGameScene = 2;

// Runs frames until the game scene has had its first frame; false if it never came.
template <class Step>
bool reachGameScene(Step step) {
    for (int i = 0; i < 200 && platform::scenes().activeSceneBuildIndex() != kGameScene; ++i)
        step();
    if (platform::scenes().activeSceneBuildIndex() != kGameScene) return false;
    step();
    return true;
}

inline nlohmann::json gameSection() {
    return platform::stateSections().collect().value("game", nlohmann::json());
}

// The real game in a hidden window on a save folder of its own, stepped at the fixed step.
class WindowedGame {
  public:
    // tutorialCompleted: the save says the first-play tutorial is done (free play from the first
    // tap). prepareSave writes what else the game should start from into its save folder; size is
    // the window asked for (--width, --height).
    explicit WindowedGame(std::uint64_t seed = 7,
                          GameHost::SceneRegistration scenes = registerGameScenes,
                          bool tutorialCompleted = false,
                          const std::function<void(const std::filesystem::path&)>& prepareSave = {},
                          glm::ivec2 size = {540, 960}) {
        if (tutorialCompleted) markTutorialCompleted(save_.path());
        if (prepareSave) prepareSave(save_.path());
        LaunchOptions launch = kktest::gameLaunch(save_.path(), seed);
        launch.width = size.x;
        launch.height = size.y;
        host_ = std::make_unique<GameHost>(launch, std::move(scenes));
        booted_ = host_->boot();
        GameWindow::Options o;
        o.width = size.x;
        o.height = size.y;
        o.hidden = true;
        o.vsync = false;
        o.advertsWaitForPlayer = true;
        o.contentDir = KK_SOURCE_CONTENT_DIR;
        window_ = std::make_unique<GameWindow>(*host_, o);
    }
    ~WindowedGame() {
        window_.reset();
        host_.reset();
    }

    bool booted() const { return booted_; }
    // One frame as the window runs it: events, step, draw, show. False when the window closed.
    bool frame() {
        const bool open = window_->pumpEvents();
        window_->step(host_->options().fixedStep);
        window_->render();
        window_->present();
        return open;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    bool reachGame() {
        return reachGameScene([this] { frame(); });
    }

    // Pushes an event into SDL's queue, as the system would.
    static void push(SDL_Event e) { SDL_PushEvent(&e); }
    void pushMouse(Uint32 type, glm::vec2 screenPoint) {
        const glm::vec2 w = window_->input().toWindow(screenPoint);
        // The display's own pointer goes there too, so a motion event the display sends late
        // (the window appearing under it) does not move the press elsewhere.
        SDL_WarpMouseInWindow(window_->window().handle(), static_cast<int>(std::lround(w.x)),
                              static_cast<int>(std::lround(w.y)));
        SDL_Event e{};
        e.type = type;
        e.button.windowID = window_->window().id();
        e.button.which = 0;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<Sint32>(std::lround(w.x));
        e.button.y = static_cast<Sint32>(std::lround(w.y));
        push(e);
    }
    void pushFinger(Uint32 type, glm::vec2 screenPoint, SDL_FingerID finger = 1) {
        const glm::vec2 d(window_->drawableSize());
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = finger;
        e.tfinger.x = screenPoint.x / d.x;
        e.tfinger.y = 1.0f - screenPoint.y / d.y;
        e.tfinger.pressure = 1.0f;
        push(e);
    }
    void pushWindowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window_->window().id();
        e.window.event = event;
        push(e);
    }
    void pushKey(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = window_->window().id();
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        push(e);
    }

    // A mouse tap through SDL's queue: the press in one frame, the release in the next.
    void tapWithMouse(glm::vec2 screenPoint) {
        pushMouse(SDL_MOUSEBUTTONDOWN, screenPoint);
        frame();
        pushMouse(SDL_MOUSEBUTTONUP, screenPoint);
        frame();
    }
    void tapWithFinger(glm::vec2 screenPoint) {
        pushFinger(SDL_FINGERDOWN, screenPoint);
        frame();
        pushFinger(SDL_FINGERUP, screenPoint);
        frame();
    }
    // Where a player taps to hit the object (its collider's centre on screen).
    static std::optional<glm::vec2> pointOf(const std::string& name) {
        platform::SceneObject* o = platform::scenes().findObject(name);
        if (!o) return std::nullopt;
        std::string why;
        return PlayerInput::tapPoint(*o, why);
    }

    GameHost& host() { return *host_; }
    GameWindow& window() { return *window_; }

  private:
    TempDir save_;
    std::unique_ptr<GameHost> host_;
    std::unique_ptr<GameWindow> window_;
    bool booted_ = false;
};

}  // namespace kktest
