/*
 * Checks the save facade: typed values stored by key with a caller's default, what survives a
 * relaunch, and when the level counters are written. The fixture connects two callbacks to
 * LevelManagerLink that reach a fake level manager. Creating the facade runs the load callback,
 * while a pause, resume or quit runs the save callback, which writes both counters back through
 * the facade. Tests that look at writes create a RecordingSaveStore just before the step they
 * measure, so earlier writes stay out of the record.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/Keys.h"
#include "foundation/LevelManagerLink.h"
#include "foundation/SaveManager.h"
#include "foundation/UIState.h"
#include "platform/Scenes.h"
#include "support/RecordingSaveStore.h"
#include "support/TestEngine.h"

namespace Probes {

// Stands in for the level manager of the game flow: loads and saves its two counters through
// the facade, the way the real one does.
class FakeLevelManager : public Kestrune::Core::Singleton<FakeLevelManager> {
  public:
    int levelCounter = 0;
    int currentLevelIndex = 0;
    // Call counts, so a test can tell one load or save from several that leave the same values.
    int loads = 0;
    int saves = 0;
    void LoadValues() {
        ++loads;
        using Kestrune::SaveManager::Keys;
        levelCounter = Kestrune::SaveManager::SaveManager::LoadValue(Keys::PLAYED_LEVEL_COUNT, 0);
        currentLevelIndex = Kestrune::SaveManager::SaveManager::LoadValue(Keys::CURRENT_LEVEL, 0);
    }
    void SaveValues() {
        ++saves;
        using Kestrune::SaveManager::Keys;
        // WriteBothCountersOnce relies on this order: the played count first, then the level
        // index.
        Kestrune::SaveManager::SaveManager::SaveValue(Keys::PLAYED_LEVEL_COUNT, levelCounter);
        Kestrune::SaveManager::SaveManager::SaveValue(Keys::CURRENT_LEVEL, currentLevelIndex);
    }
};

struct BoxRecord {
    int number = 0;
    std::vector<int> locks;
    bool operator==(const BoxRecord&) const = default;
};
// The json library finds this pair by argument-dependent lookup, so both have to stay in
// BoxRecord's namespace.
void to_json(nlohmann::json& j, const BoxRecord& r) {
    j = {{"number", r.number}, {"locks", r.locks}};
}
void from_json(const nlohmann::json& j, BoxRecord& r) {
    // at throws on a missing key and get_to on a value of the wrong type, which is how an
    // unreadable record shows itself to the facade.
    j.at("number").get_to(r.number);
    j.at("locks").get_to(r.locks);
}

}  // namespace Probes

namespace {

using Kestrune::SaveManager::Keys;
using Kestrune::SaveManager::LevelManagerLink;
using Probes::FakeLevelManager;
using Facade = Kestrune::SaveManager::SaveManager;

class SaveManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        LevelManagerLink::Connect(
            [] {
                // Existing gives null where I() would create a manager, so the callback can report
                // false without adding one to the scene.
                FakeLevelManager* lm = FakeLevelManager::Existing();
                if (lm) lm->LoadValues();
                return lm != nullptr;
            },
            [] {
                FakeLevelManager* lm = FakeLevelManager::Existing();
                if (lm) lm->SaveValues();
                return lm != nullptr;
            });
        app.addScene(0, "Game");
        app.loadScene(0);
    }
    // Runs before app is destroyed, so the engine shuts down with no level manager connected.
    void TearDown() override { LevelManagerLink::Disconnect(); }

    kktest::TestEngine app;
};

TEST_F(SaveManagerTest, AnEmptyStoreGivesTheCallersDefaults) {
    EXPECT_EQ(Facade::LoadValue(Keys::PLAYED_LEVEL_COUNT, 0), 0);
    EXPECT_EQ(Facade::LoadValue(Keys::CURRENT_LEVEL, 0), 0);
    EXPECT_TRUE(Facade::LoadValue(Keys::SOUNDS_ENABLED, true));
    // 1.5, like 61.25 and 90.5 further down, is exact in binary, so plain equality is enough for
    // these floats.
    EXPECT_EQ(Facade::LoadValue(Keys::LIFE_TIME_ELAPSED_TIME_SAVE_KEY, 1.5f), 1.5f);
    EXPECT_EQ(Facade::LoadValue("name", "nobody"), "nobody");
    EXPECT_EQ(Facade::LoadValue(Keys::GENERATED_BOX_DATA, Probes::BoxRecord{4, {1}}),
              (Probes::BoxRecord{4, {1}}));
}

TEST_F(SaveManagerTest, EveryKindOfValueComesBackAfterARelaunch) {
    const Probes::BoxRecord box{7, {2, 3, 5}};
    Facade::SaveValue(Keys::PLAYED_LEVEL_COUNT, 12);
    Facade::SaveValue(Keys::LIFE_TIME_ELAPSED_TIME_SAVE_KEY, 61.25f);
    Facade::SaveValue(Keys::SOUNDS_ENABLED, false);
    Facade::SaveValue("playerName", "Ayla");
    Facade::SaveValue("lastUiState", Managers::UIState::Won);
    Facade::SaveValue(Keys::GENERATED_BOX_DATA, box);
    app.relaunch();
    // The default differs from the saved value in each of these loads (0 against 12, true against
    // false), so falling back to it would fail the test.
    EXPECT_EQ(Facade::LoadValue(Keys::PLAYED_LEVEL_COUNT, 0), 12);
    EXPECT_EQ(Facade::LoadValue(Keys::LIFE_TIME_ELAPSED_TIME_SAVE_KEY, 0.0f), 61.25f);
    EXPECT_FALSE(Facade::LoadValue(Keys::SOUNDS_ENABLED, true));
    EXPECT_EQ(Facade::LoadValue<std::string>("playerName", ""), "Ayla");
    EXPECT_EQ(Facade::LoadValue("lastUiState", Managers::UIState::Init), Managers::UIState::Won);
    EXPECT_EQ(Facade::LoadValue(Keys::GENERATED_BOX_DATA, Probes::BoxRecord{}), box);
}

TEST_F(SaveManagerTest, ARecordThatNoLongerReadsGivesTheDefaultWithAWarningAndStaysStored) {
    // Goes past the facade to store a record that BoxRecord cannot read: number is text and locks
    // is absent.
    platform::saveStore().saveRecord(Keys::GENERATED_BOX_DATA, {{"number", "seven"}});
    EXPECT_EQ(Facade::LoadValue(Keys::GENERATED_BOX_DATA, Probes::BoxRecord{1, {}}),
              (Probes::BoxRecord{1, {}}));
    EXPECT_TRUE(app.log().contains(platform::LogLevel::Warning, "generatedBoxData_"));
    EXPECT_TRUE(platform::saveStore().keyExists(Keys::GENERATED_BOX_DATA));
}

struct AppMoment {
    const char* name;
    std::function<void(engine::Engine&)> happen;
    // gtest picks this up by argument-dependent lookup and shows the name, as a std::function has
    // nothing readable to print.
    friend void PrintTo(const AppMoment& m, std::ostream* os) { *os << m.name; }
};

class LevelCountersAtAppMoments : public SaveManagerTest,
                                  public ::testing::WithParamInterface<AppMoment> {};

TEST_P(LevelCountersAtAppMoments, WriteBothCountersOnce) {
    FakeLevelManager& levels = FakeLevelManager::I();
    // Has to come before the counters are set: the load would put them back to the stored defaults
    // of 0.
    Facade::I();  // has the level manager load its counters
    levels.levelCounter = 4;
    levels.currentLevelIndex = 2;
    kktest::RecordingSaveStore saves;
    GetParam().happen(app.engine());
    ASSERT_EQ(saves.writes().size(), 2u);
    EXPECT_EQ(saves.writes()[0].key, "playedLevelCount");
    EXPECT_EQ(saves.writes()[0].value, 4);
    EXPECT_EQ(saves.writes()[1].key, "currentLevel");
    EXPECT_EQ(saves.writes()[1].value, 2);
    EXPECT_EQ(levels.saves, 1);
}

TEST_P(LevelCountersAtAppMoments, AreSkippedWithoutALevelManager) {
    Facade::I();
    kktest::RecordingSaveStore saves;
    GetParam().happen(app.engine());
    // The first moment ran the callback, which found no manager. From here there is no callback
    // either, and again nothing may be written.
    LevelManagerLink::Disconnect();
    GetParam().happen(app.engine());
    EXPECT_TRUE(saves.writes().empty());
    EXPECT_EQ(FakeLevelManager::Existing(), nullptr);
}

// Three moments run through the two tests above, giving six cases. The name ends up in the test's
// name, so it may hold letters, digits and underscores but no spaces.
INSTANTIATE_TEST_SUITE_P(
    Moments, LevelCountersAtAppMoments,
    ::testing::Values(AppMoment{"Pause", [](engine::Engine& e) { e.pause(true); }},
                      AppMoment{"Resume", [](engine::Engine& e) { e.pause(false); }},
                      AppMoment{"Quit", [](engine::Engine& e) { e.quit(); }}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(SaveManagerTest, CreationHasTheLevelManagerLoadItsCountersWhenThereIsOne) {
    // Saving through the static call must not create the facade. If it did, the creation would
    // pass before levels exists and loads would stay 0.
    Facade::SaveValue(Keys::PLAYED_LEVEL_COUNT, 9);
    Facade::SaveValue(Keys::CURRENT_LEVEL, 3);
    FakeLevelManager& levels = FakeLevelManager::I();
    Facade& facade = Facade::I();
    EXPECT_EQ(facade.object().name(), "Kestrune.SaveManager.SaveManager (Singleton)");
    EXPECT_EQ(levels.loads, 1);
    EXPECT_EQ(levels.levelCounter, 9);
    EXPECT_EQ(levels.currentLevelIndex, 3);
}

TEST_F(SaveManagerTest, CreationWithoutALevelManagerSkipsTheLoad) {
    const size_t before = platform::scenes().rootObjects().size();
    Facade::I();
    EXPECT_EQ(platform::scenes().rootObjects().size(), before + 1);  // the facade's own object only
    EXPECT_EQ(FakeLevelManager::Existing(), nullptr);
}

TEST_F(SaveManagerTest, TimeSpentEventWritesTheEightMarksFalseOnAFreshInstance) {
    kktest::RecordingSaveStore saves;
    Facade::I().SaveTimeSpentEvent();
    std::vector<std::string> keys;
    for (const auto& w : saves.writes()) {
        EXPECT_EQ(w.kind, "bool") << w.key;
        EXPECT_EQ(w.value, false) << w.key;
        keys.push_back(w.key);
    }
    // The order of the writes is checked too. The marks go up by five as far as 30 and then by
    // ten.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"timeSpentEvent5", "timeSpentEvent10", "timeSpentEvent15",
                                        "timeSpentEvent20", "timeSpentEvent25", "timeSpentEvent30",
                                        "timeSpentEvent40", "timeSpentEvent50"}));
}

TEST_F(SaveManagerTest, EachSaverWritesItsFieldUnderItsKey) {
    struct Case {
        std::function<void(Facade&)> save;
        std::string key;
        std::string kind;
        nlohmann::json value;
    };
    const std::vector<Case> cases = {
        {[](Facade& f) { f.SaveWatchedInterCount(); }, "watchedInterCountSaveKey", "int", 3},
        {[](Facade& f) { f.SaveWatchedRewardedCount(); }, "watchedRewardedCountSaveKey", "int", 5},
        {[](Facade& f) { f.SaveLifeTimeElapsedTime(); }, "lifeTimeElapsedTimeSaveKey", "float",
         90.5f},
    };
    Facade& facade = Facade::I();
    // Three different values, so a saver that wrote another one's field would be noticed.
    facade.watchedInterCount = 3;
    facade.watchedRewardedCount = 5;
    facade.lifeTimeElapsedTime = 90.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A new recorder for each case, so the first write in it belongs to this saver.
        kktest::RecordingSaveStore saves;
        c.save(facade);
        ASSERT_EQ(saves.writes().size(), 1u);
        EXPECT_EQ(saves.writes()[0].key, c.key);
        EXPECT_EQ(saves.writes()[0].kind, c.kind);
        EXPECT_EQ(saves.writes()[0].value, c.value);
    }
}

TEST_F(SaveManagerTest, TheLifetimeCountersStartAtZeroAtEveryLaunch) {
    Facade::I().watchedInterCount = 6;
    Facade::I().SaveWatchedInterCount();
    app.relaunch();
    app.loadScene(0);
    // The 6 did reach the store, but creating the facade does not read it back into the field.
    EXPECT_EQ(Facade::I().watchedInterCount, 0);
}

}  // namespace
