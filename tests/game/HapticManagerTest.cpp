/*
 * Plays haptics by name through the manager in a small scene and checks the requests that reach
 * the engine's list, then feeds damaged settings to the reader and checks the error text. SetUp
 * loads the scene, steps one frame and empties the list, so exact counts and indices in a test
 * refer to its own calls. One-shots share a permission that needs time to come back, so a test
 * that plays several must let frames run or expect a refusal. Continuous haptics ignore that
 * permission and are held back by their own mark until they are stopped.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/InputState.h"
#include "foundation/ContentFile.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "presentation/HapticManager.h"
#include "presentation/HapticTest.h"
#include "support/TestEngine.h"

namespace {

using engine::HapticRequest;
using KestruneHapticManager::HapticManager;
using KestruneHapticManager::HapticSettings;

// The haptic manager with the game's own haptics, alone in a scene.
class HapticManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        app.addScene(0, "Haptics", [] {
            auto obj = platform::scenes().createObject("HapticManager");
            obj->addComponent<HapticManager>().SetHapticSettings(HapticSettings::Load());
            obj->addComponent<HapticTest>();
        });
        app.loadScene(0);
        app->step();
        // Emptied last, so that a request made while the scene starts cannot shift the indices the
        // tests rely on.
        app->local().haptics().clear();
    }

    HapticManager& manager() { return HapticManager::I(); }
    // Fetched anew at each call, so a check sees what was requested since the check before it.
    const std::vector<HapticRequest>& requests() { return app->local().haptics().requests(); }

    kktest::TestEngine app;
};

TEST_F(HapticManagerTest, NamedHapticsPlayTheirPresetKinds) {
    const std::pair<const char*, const char*> cases[] = {
        {"Soft", "softImpact"},     {"Medium", "mediumImpact"}, {"Fail", "failure"},
        {"Haptic1", "lightImpact"}, {"Haptic2", "heavyImpact"},
    };
    for (const auto& [name, preset] : cases) {
        SCOPED_TRACE(name);
        // Emptied for each case, so that index 0 is the request of this name and not of the one
        // before.
        app->local().haptics().clear();
        app->runFrames(20);  // the permission is back
        manager().Haptic(name);
        ASSERT_EQ(requests().size(), 1u);
        EXPECT_EQ(requests()[0].type, HapticRequest::Type::Preset);
        EXPECT_EQ(requests()[0].preset, preset);
    }
}

TEST_F(HapticManagerTest, NamesAreExactAndUnknownOnesPlayNothing) {
    // "Soft" is defined, so this call proves that upper and lower case matter in the lookup.
    manager().Haptic("soft");
    manager().Haptic("Nope");
    manager().Haptic("");
    EXPECT_TRUE(requests().empty());
    EXPECT_TRUE(manager().IsHapticsEnabled());  // nothing used the permission up
}

TEST_F(HapticManagerTest, OneShotsAreLimitedToOnePerPermissionPeriod) {
    manager().Haptic("Soft");
    manager().Haptic("Medium");  // same frame: dropped
    EXPECT_EQ(requests().size(), 1u);
    app->runSeconds(0.1);
    manager().Haptic("Fail");  // 0.1 s after the first: still refused
    EXPECT_EQ(requests().size(), 1u);
    // The two runs add up: 0.1 + 0.2 = 0.3 s since "Soft". The refused calls left no request
    // behind, so this one lands at index 1.
    app->runSeconds(0.2);
    manager().Haptic("Fail");  // 0.3 s after the first: plays
    ASSERT_EQ(requests().size(), 2u);
    EXPECT_EQ(requests()[1].preset, "failure");
}

TEST_F(HapticManagerTest, MasterSwitchOffStopsOneShotsButNotContinuous) {
    manager().isHapticOn = false;
    manager().Haptic("Soft");
    EXPECT_TRUE(requests().empty());
    manager().Haptic("ContinuousHaptic3");
    // The refused "Soft" recorded nothing, so the continuous start is the first request.
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_EQ(requests()[0].type, HapticRequest::Type::StartContinuous);
}

TEST_F(HapticManagerTest, ContinuousHapticPlaysOnceUntilStopped) {
    manager().Haptic("ContinuousHaptic3");
    ASSERT_EQ(requests().size(), 1u);
    // The numbers belong to the game's own entry for this name; a change to that entry has to be
    // followed here.
    EXPECT_FLOAT_EQ(requests()[0].intensity, 0.6f);
    EXPECT_FLOAT_EQ(requests()[0].sharpness, 0.3f);
    EXPECT_FLOAT_EQ(requests()[0].durationSeconds, 1.0f);
    app->runSeconds(2.0);  // well past its duration: still marked
    manager().Haptic("ContinuousHaptic3");
    EXPECT_EQ(requests().size(), 1u);
    // A one-shot is not affected by the continuous mark.
    manager().Haptic("Soft");
    EXPECT_EQ(requests().size(), 2u);

    // Requests so far are the start and "Soft". Two stops add a single request, making three, and
    // because the stop clears the mark the next start is accepted as the fourth.
    manager().StopContinuousHaptic();
    manager().StopContinuousHaptic();  // not playing any more: nothing
    ASSERT_EQ(requests().size(), 3u);
    EXPECT_EQ(requests()[2].type, HapticRequest::Type::StopContinuous);
    manager().Haptic("ContinuousHaptic3");
    EXPECT_EQ(requests().size(), 4u);
}

TEST_F(HapticManagerTest, DeveloperKeysPlayTheTestHapticsAndLogThem) {
    // A cast to a reference throws when the type does not match, so the test fails here instead of
    // pressing keys on something else.
    auto& input = dynamic_cast<engine::InputState&>(platform::input());
    input.pressKey(platform::KeyCode::Alpha1);
    app->step();
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_EQ(requests()[0].preset, "lightImpact");
    EXPECT_TRUE(app.log().contains(platform::LogLevel::Log, "HapticManager Haptic1"));
    // One frame after the one-shot of the first key, too soon for another one-shot, yet the
    // continuous start goes through.
    input.pressKey(platform::KeyCode::Alpha3);
    app->step();
    EXPECT_TRUE(app.log().contains(platform::LogLevel::Log, "HapticManager ContinuousHaptic"));
    EXPECT_EQ(requests().back().type, HapticRequest::Type::StartContinuous);
}

// Designer data that the game cannot use is refused with the file and field named.
TEST(HapticSettingsContent, WrongFilesNameFileAndField) {
    // A document the reader accepts, with six entries at indices 0 to 5. The continuous entry
    // leaves out its intensity, so that field may be absent and is checked only when present.
    const auto base = nlohmann::json::parse(R"({"hapticPermissionPeriod": 0.2, "hapticData": [
        {"hapticName": "Soft", "hapticType": "SoftImpact"}, {"hapticName": "Medium", "hapticType": "MediumImpact"},
        {"hapticName": "Fail", "hapticType": "Failure"}, {"hapticName": "Haptic1", "hapticType": "LightImpact"},
        {"hapticName": "Haptic2", "hapticType": "HeavyImpact"},
        {"hapticName": "ContinuousHaptic3", "isContinuousHaptic": true}]})");
    struct Case {
        const char* what;
        // Spoils one thing in a copy of the base; the message is then searched for as a part of
        // the error text, not compared whole.
        std::function<void(nlohmann::json&)> damage;
        const char* message;
    };
    const Case cases[] = {
        {"unknown kind", [](nlohmann::json& j) { j["hapticData"][0]["hapticType"] = "Rumble"; },
         "haptics.json: hapticData[0].hapticType"},
        {"required name missing", [](nlohmann::json& j) { j["hapticData"].erase(2); },
         "defines no haptic named \"Fail\""},
        {"negative period", [](nlohmann::json& j) { j["hapticPermissionPeriod"] = -1; },
         "hapticPermissionPeriod"},
        {"intensity above 1",
         [](nlohmann::json& j) { j["hapticData"][5]["continuousHapticIntensity"] = 3; },
         "hapticData[5].continuousHapticIntensity"},
    };
    {
        // The undamaged base has to be read first: only then does a refusal below come from the
        // one value a case changed.
        const Kestrune::Core::ContentFile good("haptics.json", base);
        EXPECT_EQ(HapticSettings::Read(good.root()).hapticData.size(), 6u);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy each time, so that damage does not pile up from case to case.
        nlohmann::json j = base;
        c.damage(j);
        const Kestrune::Core::ContentFile file("haptics.json", j);
        try {
            HapticSettings::Read(file.root());
            // Reached only when the reader returns normally. An exception of another type passes
            // the catch below and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const Kestrune::Core::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
