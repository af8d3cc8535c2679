/*
 * Asks a sound player for clips by list index and by keyboard key, then reads which audio requests
 * reached the engine and what was logged. The fixture builds one scene, loads it and runs one
 * frame before each test body, so the tests act on a player that is already running. Requests pile
 * up over a test, and the checks on their number count from its start. The last test uses its own
 * engine, because it needs a scene without the camera.
 */
#include <gtest/gtest.h>

#include "engine/InputState.h"
#include "platform/Camera.h"
#include "platform/SaveStore.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "presentation/SFXManager.h"
#include "support/TestEngine.h"

namespace {

// A sound player with a main camera as listener and three clips, two on the key Q.
class SFXManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        app.addScene(0, "Sounds", [] {
            auto cam = platform::scenes().createObject("Main Camera");
            cam->setTag("MainCamera");
            // Three different, non-zero coordinates: a request at (1, 2, 3) can then only have
            // taken its place from the camera, as the player object is given no position.
            cam->setPosition({1.0f, 2.0f, 3.0f});
            cam->addComponent<platform::Camera>();
            auto obj = platform::scenes().createObject("SFXManager");
            AudioClipList list;
            list.allSounds = {{"a", 0.5f, platform::KeyCode::Q, "clipA"},
                              {"silent", 1.0f, platform::KeyCode::W, ""},
                              {"b", 0.8f, platform::KeyCode::Q, "clipB"}};
            obj->addComponent<SFXManager>().SetAudioClipList(list);
        });
        app.loadScene(0);
        app->step();
    }
    // Refers to the engine's own list, so each call also shows the requests made since the last
    // one.
    const std::vector<engine::AudioRequest>& played() { return app->local().audio().requests(); }

    kktest::TestEngine app;
};

TEST_F(SFXManagerTest, IndexedClipsPlayAtTheListenerWithTheirVolume) {
    SFXManager::I().PlayClipAtPointWithIndex(2);
    ASSERT_EQ(played().size(), 1u);
    EXPECT_EQ(played()[0].clipName, "clipB");
    EXPECT_FLOAT_EQ(played()[0].volume, 0.8f);
    EXPECT_EQ(played()[0].position, glm::vec3(1.0f, 2.0f, 3.0f));
    SFXManager::I().PlayClipAtPointWithIndex(1);  // an entry without a clip plays nothing
    EXPECT_EQ(played().size(), 1u);
}

TEST_F(SFXManagerTest, SoundsOffSilencesIndexedClipsButNotTheDeveloperKeys) {
    platform::saveStore().saveBool("SoundsEnabled", false);
    SFXManager::I().PlayClipAtPointWithIndex(0);
    EXPECT_TRUE(played().empty());
    // pressKey belongs to the engine's input class and not to the platform interface, hence the
    // cast; a different input object would throw std::bad_cast. The switch saved above is still
    // off, so the requests that follow show that the key path ignores it.
    dynamic_cast<engine::InputState&>(platform::input()).pressKey(platform::KeyCode::Q);
    app->step();
    app->scenes().broadcastGUI();
    ASSERT_EQ(played().size(), 2u);  // both clips on Q, in list order
    EXPECT_EQ(played()[0].clipName, "clipA");
    EXPECT_EQ(played()[1].clipName, "clipB");
}

TEST_F(SFXManagerTest, AnIndexOutsideTheListIsReportedNotFatal) {
    // Three clips make 0 to 2 the valid indices, so 3 is the first one past the end and -1 the
    // last one before the start.
    SFXManager::I().PlayClipAtPointWithIndex(3);
    SFXManager::I().PlayClipAtPointWithIndex(-1);
    EXPECT_TRUE(played().empty());
    EXPECT_TRUE(app.log().contains(platform::LogLevel::Error, "no clip at index 3"));
}

TEST(SFXManagerListener, WithoutACameraTheListenerIsMissingAndReported) {
    kktest::TestEngine app;
    app.addScene(0, "NoCamera",
                 [] { platform::scenes().createObject("SFXManager")->addComponent<SFXManager>(); });
    app.loadScene(0);
    app->step();
    EXPECT_TRUE(app.log().contains(platform::LogLevel::Warning,
                                   "There is no camera with tag 'MainCamera'"));
    EXPECT_FALSE(SFXManager::I().GetAudioListenerTr());
}

}  // namespace
