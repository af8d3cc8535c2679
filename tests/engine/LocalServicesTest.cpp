/*
 * Checks the object that builds the local services and registers them. One test installs them into
 * a registry, compares each pointer, then calls through the registry's interfaces and reads the
 * effect from the concrete services, which shows that they are the same objects and are wired to
 * each other. The others check which save folder is chosen from the environment, using a guard
 * that restores each variable at the end of its scope.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/LocalServices.h"
#include "platform/Adverts.h"
#include "platform/Analytics.h"
#include "platform/AppEvents.h"
#include "platform/Assets.h"
#include "platform/Audio.h"
#include "platform/DebugConsole.h"
#include "platform/Haptics.h"
#include "platform/Os.h"
#include "platform/Random.h"
#include "platform/RemoteConfig.h"
#include "platform/SaveStore.h"
#include "support/TempDir.h"

namespace {

using engine::LocalServices;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
  public:
    // A null value unsets the variable. The old value is copied into a string before the change,
    // because setenv may invalidate the pointer that getenv returned.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // An empty optional means the variable did not exist before, so it is removed again instead of
    // being set to an empty text.
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    // Just the pointer is kept, so the name must outlive the guard; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(LocalServicesTest, InstallPointsEveryServiceKindAtItsLocalStandIn) {
    kktest::TempDir dir;
    // Declared outside the inner block so that its pointers can still be read after the services
    // are destroyed.
    platform::Services registry;
    {
        LocalServices services({.saveDir = dir / "save",
                                .contentDir = dir / "content",
                                .seed = 5,
                                .logToStderr = false});
        services.install(registry);
        EXPECT_EQ(registry.saveStore, &services.saveStore());
        EXPECT_EQ(registry.log, &services.log());
        EXPECT_EQ(registry.random, &services.random());
        EXPECT_EQ(registry.remoteConfig, &services.remoteConfig());
        EXPECT_EQ(registry.analytics, &services.analytics());
        EXPECT_EQ(registry.adverts, &services.adverts());
        EXPECT_EQ(registry.appEvents, &services.appEvents());
        EXPECT_EQ(registry.haptics, &services.haptics());
        EXPECT_EQ(registry.debugConsole, &services.debugConsole());
        EXPECT_EQ(registry.os, &services.os());
        EXPECT_EQ(registry.audio, &services.audio());
        EXPECT_EQ(registry.assets, &services.assets());
        EXPECT_EQ(registry.scenes, nullptr) << "kinds it does not own are left alone";
        EXPECT_EQ(services.random().currentSeed(), 5u);
        // The database file is there without any save having been made by the test.
        EXPECT_TRUE(std::filesystem::exists(dir / "save" / "save.sqlite"));

        // The pieces are wired: the console reads the log, adverts answer analytics.
        services.debugConsole().initialize();
        registry.log->write(platform::LogLevel::Log, "hello");
        EXPECT_EQ(services.debugConsole().recentLines().back().text, "hello");
        // With no waiting time and one report needed, the next completion opens a card without a
        // tick.
        services.adverts().setOptions(
            {.minSecondsBetween = 0, .minReportsBetween = 1, .autoCloseSeconds = 0});
        registry.analytics->levelCompleted(1);
        EXPECT_TRUE(registry.adverts->isShowing());

        registry.haptics->playPreset("failure");
        registry.audio->playClipAtPoint("merge", {1, 2, 3}, 0.5f);
        // Stops the test here if nothing was recorded, since the next line indexes the first
        // element.
        ASSERT_EQ(services.haptics().requests().size(), 1u);
        EXPECT_EQ(services.haptics().requests()[0].preset, "failure");
        ASSERT_EQ(services.audio().requests().size(), 1u);
        EXPECT_EQ(services.audio().requests()[0].clipName, "merge");
    }
    EXPECT_EQ(registry.saveStore, nullptr)
        << "a destroyed LocalServices leaves no dangling service behind";
    EXPECT_EQ(registry.log, nullptr);
    EXPECT_EQ(registry.assets, nullptr);
}

TEST(LocalServicesTest, TheDefaultSaveFolderFollowsXdgDataHome) {
    {
        ScopedEnv data("XDG_DATA_HOME", "/srv/data");
        EXPECT_EQ(LocalServices::defaultSaveDir(),
                  std::filesystem::path("/srv/data/kestrune-keys"));
    }
    // Gives the fallback a known base: with XDG_DATA_HOME unusable, the folder is built under
    // HOME.
    ScopedEnv home("HOME", "/home/player");
    // The cast gives the list one element type; a bare nullptr beside string literals would not
    // deduce. A relative path is ignored just like an unset variable.
    for (const char* ignored : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        ScopedEnv data("XDG_DATA_HOME", ignored);
        EXPECT_EQ(LocalServices::defaultSaveDir(),
                  std::filesystem::path("/home/player/.local/share/kestrune-keys"));
    }
}

TEST(LocalServicesTest, AnEmptySaveDirMeansTheDefaultFolder) {
    kktest::TempDir dir;
    // Sends the default folder into the temporary one, so the test does not touch the player's
    // real saves.
    ScopedEnv data("XDG_DATA_HOME", dir.path().c_str());
    LocalServices services(
        {.saveDir = {}, .contentDir = dir / "content", .seed = 1, .logToStderr = false});
    EXPECT_EQ(services.saveDir(), dir / "kestrune-keys");
    EXPECT_TRUE(std::filesystem::exists(dir / "kestrune-keys" / "save.sqlite"));
}

}  // namespace
