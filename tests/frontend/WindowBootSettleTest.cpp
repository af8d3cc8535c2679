// The boot thread steps a window run's first frames while the window opens: the game the window
// takes is already at its first picture, the same game it would have stepped to itself.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>

#include "frontend/headless/GameBoot.h"
#include "frontend/headless/GameHost.h"
#include "frontend/window/WindowRun.h"
#include "platform/Scenes.h"
#include "platform/StateSections.h"
#include "support/GameLaunch.h"
#include "support/TempDir.h"

namespace {

struct Settled {
    long long frames = 0;
    bool ready = false;
    int scene = -1;
    nlohmann::json game;
};

Settled look(GameHost& host) {
    return {host.framesRun(), host.readyToShow(), platform::scenes().activeSceneBuildIndex(),
            platform::stateSections().collect().value("game", nlohmann::json())};
}

LaunchOptions bounded(const kktest::TempDir& save, long long frames) {
    LaunchOptions o = kktest::gameLaunch(save.path(), 7);
    o.frames = frames;
    return o;
}

}  // namespace

TEST(WindowBootSettle, TheWindowTakesTheGameAtItsFirstPictureAsItsOwnStepsWouldMakeIt) {
    Settled settled;
    {
        kktest::TempDir save;
        const LaunchOptions o = bounded(save, 30);
        GameBoot boot(o, WindowRun::settleWhileOpening(o, false));
        GameHost* host = boot.wait();
        ASSERT_NE(host, nullptr);
        settled = look(*host);
    }
    EXPECT_TRUE(settled.ready);
    EXPECT_GT(settled.frames, 0);
    ASSERT_TRUE(settled.game.is_object());
    EXPECT_FALSE(settled.game["slots"].empty());

    // The same launch stepped at the fixed step on this thread until there is a picture.
    kktest::TempDir save;
    GameHost host(bounded(save, 30));
    ASSERT_TRUE(host.boot());
    while (!host.readyToShow() && host.framesRun() < 30) {
        ASSERT_TRUE(host.frame());
        host.engine().scenes().broadcastGUI();
    }
    const Settled own = look(host);
    EXPECT_EQ(own.frames, settled.frames);
    EXPECT_EQ(own.scene, settled.scene);
    EXPECT_EQ(own.game, settled.game);
}

TEST(WindowBootSettle, ARunsBoundIsKeptAndRunsThatDriveTheirFramesAreLeftAlone) {
    kktest::TempDir save;
    const LaunchOptions o = bounded(save, 1);
    GameBoot boot(o, WindowRun::settleWhileOpening(o, false));
    GameHost* host = boot.wait();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->framesRun(), 1);

    LaunchOptions autoplay = kktest::gameLaunch(save.path(), 7);
    autoplay.autoplay = true;
    EXPECT_FALSE(WindowRun::settleWhileOpening(autoplay, false));
    EXPECT_FALSE(WindowRun::settleWhileOpening(kktest::gameLaunch(save.path(), 7), true));
}
