#include <gtest/gtest.h>

#include "PanelTestScene.h"
#include "economy/BoxReward.h"
#include "economy/CurrencyManager.h"
#include "platform/Camera.h"
#include "platform/Rendering.h"
#include "platform/Tweens.h"
#include "presentation/ComboFeedback.h"
#include "presentation/EffectsCatalogue.h"
#include "presentation/MergeRewardFeedback.h"
#include "presentation/ParticleManager.h"
#include "support/TestEngine.h"
#include "ui/MoneyPanelView.h"

namespace {

using kktest::PanelTestScene;
using platform::SceneObject;

// The game's effects catalogue, a money panel, a camera and two places: a slot's pop-up
// place and the combo place.
class ParticleManagerTest : public ::testing::Test {
  protected:
    // The builder runs for scene 0, the index it is registered under; one frame then passes before
    // the test body starts.
    void SetUp() override {
        app.addScene(0, "Rewards", [] {
            PanelTestScene::build(0, 0);
            auto& scenes = platform::scenes();
            auto cam = scenes.createObject("Main Camera");
            cam->setTag("MainCamera");
            cam->setPosition({0.0f, 19.0f, -11.0f});
            // Tilted 60 degrees down from a height of 19, the view's centre meets the floor 19 /
            // tan 60 = 10.97 further along z, at about z = -0.03, so places near the origin are in
            // view.
            cam->setEulerAngles({60.0f, 0.0f, 0.0f});
            cam->addComponent<platform::Camera>();
            scenes.createObject("SlotFeedback")->setPosition({2.0f, 1.0f, -3.0f});
            auto combo = scenes.createObject("ComboPlace");
            combo->setPosition({0.0f, 4.0f, -1.5f});
            auto& pm = scenes.createObject("ParticleManager")->addComponent<ParticleManager>();
            // glm takes w first, so this is the identity rotation. The effect test below compares
            // its copy with the same value.
            pm.SetParticlesConfig(EffectsCatalogue::Load(glm::quat(1, 0, 0, 0)));
            pm.SetComboFeedBackSpawnTr(combo);
        });
        app.loadScene(0);
        app->step();
    }
    // The name must exist, as the found object is dereferenced at once. The ref turns empty when
    // the object is destroyed, which the tests use.
    static platform::Ref<SceneObject> place(const char* name) {
        return platform::scenes().findObject(name)->ref();
    }
    static std::vector<MergeRewardFeedback*> moneyPopups() {
        return platform::scenes().findObjectsOfType<MergeRewardFeedback>();
    }
    static std::vector<ComboFeedback*> comboPopups() {
        return platform::scenes().findObjectsOfType<ComboFeedback>();
    }

    // As the merge decides: the money is won first, then its pop-ups are asked for.
    static void award(float amount) {
        CurrencySystem::CurrencyManager::I().Award(PanelTestScene::dollar(), amount);
    }
    static std::string wallet() { return PanelTestScene::panel().softCurrencyText->text(); }
    // Runs until the wallet shows the whole balance (or 10 s), as a player would wait.
    void untilLanded() {
        for (int i = 0; i < 600 && PanelTestScene::panel().SoftInFlight() > 0.0f; ++i) app->step();
    }

    kktest::TestEngine app;
};

TEST_F(ParticleManagerTest, MergeRewardIsShownAfterTheDelayAndItsCoinsFillTheWallet) {
    award(10);
    ParticleManager::spawnMergeRewardFeedback(place("SlotFeedback"), 10, 0.25f);
    EXPECT_FLOAT_EQ(PanelTestScene::dollars(), 10.0f);  // the balance, at once
    EXPECT_EQ(wallet(), "$0");                          // the wallet waits for the coins
    app->runSeconds(0.2);
    EXPECT_TRUE(moneyPopups().empty());
    app->runSeconds(0.1);
    auto popups = moneyPopups();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->moneyText->text(), "+10");
    const glm::vec3 start = popups[0]->object().position();
    EXPECT_NEAR(start.x, 2.0f, 1e-4);
    EXPECT_NEAR(start.z, -3.0f, 1e-4);
    EXPECT_LT(start.y, 1.5f);  // it has only begun to rise
    // It rises 3 units over its rise time, then removes itself.
    app->runSeconds(popups[0]->moveUpTime - 0.1);
    ASSERT_EQ(moneyPopups().size(), 1u);
    EXPECT_GT(moneyPopups()[0]->object().position().y, 3.0f);
    app->runSeconds(0.2);
    EXPECT_TRUE(moneyPopups().empty());
    untilLanded();
    EXPECT_EQ(wallet(), "$10");
}

TEST_F(ParticleManagerTest, ComboShowsItsCountAndPaysTheBonusAtTheComboPlace) {
    // As the merge asks for three slots with a bonus unit of 5: three rewards and one combo.
    award(3 * 10.0f + 10.0f);
    for (int i = 0; i < 3; ++i)
        ParticleManager::spawnMergeRewardFeedback(place("SlotFeedback"), 10, 0.25f);
    ParticleManager::spawnComboFeedback(3, 5 * (3 - 1), 0.35f);
    auto combos = comboPopups();
    ASSERT_EQ(combos.size(), 1u);
    // The bonus is said on the combo's own pop-up, not as one more "+10" among the slots'.
    EXPECT_EQ(combos[0]->comboText->text(), "COMBO x3 +10");
    EXPECT_NEAR(combos[0]->object().position().y, 4.0f, 1e-4);

    app->runSeconds(0.3);
    EXPECT_EQ(moneyPopups().size(), 3u);  // the slots' pop-ups came at 0.25 s
    app->runSeconds(0.1);
    EXPECT_EQ(moneyPopups().size(), 3u);
    // Grow, punch, pause and shrink: the combo pop-up is gone within a few seconds.
    app->runSeconds(3.0);
    EXPECT_TRUE(comboPopups().empty());
    EXPECT_EQ(wallet(), "$40");  // every coin of the slots and the combo landed
}

TEST_F(ParticleManagerTest, APopUpPlaceThatWentAwayStillPays) {
    platform::Ref<SceneObject> gone = place("SlotFeedback");
    award(7);
    ParticleManager::spawnMergeRewardFeedback(gone, 7, 0.25f);
    platform::scenes().destroy(*gone);
    app->runSeconds(0.5);
    EXPECT_EQ(wallet(), "$7");  // nothing to fly from: it lands at once
    EXPECT_TRUE(moneyPopups().empty());
}

// The parent is turned by 90 degrees to show that position and rotation are world values. Taken as
// local, (1, 2, 3) would end up at (3, 2, -1).
TEST_F(ParticleManagerTest, EffectsAreCopiedWithTheTemplateRotationAndRemoveThemselves) {
    auto parent = platform::scenes().createObject("Parent");
    parent->setEulerAngles({0.0f, 90.0f, 0.0f});
    platform::Ref<SceneObject> fx =
        ParticleManager::I().PlayParticle(ParticleType::Merge, {1, 2, 3}, parent.get());
    ASSERT_TRUE(fx);
    EXPECT_EQ(fx->parent(), parent.get());
    EXPECT_NEAR(glm::length(fx->position() - glm::vec3(1, 2, 3)), 0.0f, 1e-4);
    // A quaternion and its negative are the same rotation, hence the absolute value. With the
    // parent's 90 degrees added, the dot product would be about 0.71 instead of 1.
    EXPECT_NEAR(std::abs(glm::dot(fx->rotation(), glm::quat(1, 0, 0, 0))), 1.0f,
                1e-4);  // not the parent's
    auto* emitter = fx->getComponent<platform::ParticleEmitter>();
    ASSERT_NE(emitter, nullptr);
    app->step();  // emitters play in the frame's particle stage
    EXPECT_TRUE(emitter->isPlaying());
    EXPECT_GT(emitter->particles().size(), 10u);
    app->runSeconds(3.0);
    // The ref has gone empty because the effect destroyed itself, so the emitter pointer taken
    // above must not be used from here on.
    EXPECT_FALSE(fx);
}

TEST_F(ParticleManagerTest, AKindMissingFromTheCatalogueIsAnErrorNotACrash) {
    ParticleManager::I().SetParticlesConfig({});
    EXPECT_FALSE(ParticleManager::I().PlayParticle(ParticleType::Merge, {0, 0, 0}));
    EXPECT_TRUE(app.log().contains(platform::LogLevel::Error, "has no Merge effect"));
    award(4);
    ParticleManager::spawnMergeRewardFeedback(place("SlotFeedback"), 4, 0.0f);
    app->runFrames(2);
    EXPECT_EQ(wallet(), "$4");  // no coin to fly: the wallet does not wait for one
}

TEST_F(ParticleManagerTest, ADollarFliesFromTheRewardIntoTheIconWhichPunches) {
    auto reward = platform::scenes().createObject("Reward");
    reward->setPosition({-3.0f, 0.0f, -8.0f});  // the lower left of the screen
    auto& boxReward = reward->addComponent<BoxReward>();
    app->step();
    platform::SceneObject& icon = PanelTestScene::panel().softCurrencyImage->object();
    award(5);
    ParticleManager::I().SpawnDollarImageForBoxReward(boxReward, 5);
    ASSERT_EQ(icon.childCount(), 1u);
    platform::SceneObject& dollar = icon.child(0);
    EXPECT_EQ(dollar.localScale(), glm::vec3(0.5f));
    const glm::vec3 seen = platform::Camera::main()->worldToScreenPoint(reward->position());
    EXPECT_NEAR(dollar.position().x, seen.x, 0.5f);
    EXPECT_NEAR(dollar.position().y, seen.y, 0.5f);
    app->runSeconds(0.65);
    EXPECT_EQ(icon.childCount(), 1u);
    EXPECT_FALSE(platform::tweens().isTweening(icon));
    app->runSeconds(0.1);
    EXPECT_EQ(icon.childCount(), 0u);                  // arrived and removed
    EXPECT_TRUE(platform::tweens().isTweening(icon));  // the icon punches
    EXPECT_EQ(wallet(), "$5");
}

// Taps while coins fly: what the wallet shows never decides anything, and never runs ahead of
// or far behind the balance.
TEST_F(ParticleManagerTest, APurchaseWhileCoinsFlyIsJudgedOnTheBalanceAndShownAtOnce) {
    auto& currencies = CurrencySystem::CurrencyManager::I();
    award(20);
    ParticleManager::spawnMergeRewardFeedback(place("SlotFeedback"), 20, 0.25f);
    EXPECT_EQ(wallet(), "$0");
    ASSERT_TRUE(currencies.HasAmount(PanelTestScene::dollar(), 15));
    currencies.DecreaseAmount(PanelTestScene::dollar(), 15);
    EXPECT_EQ(wallet(), "$0");  // never below nothing
    untilLanded();
    EXPECT_EQ(wallet(), "$5");
    EXPECT_FLOAT_EQ(PanelTestScene::dollars(), 5.0f);
}

TEST_F(ParticleManagerTest, WonMoneyWhoseCoinsNeverCameIsShownAfterTheLongestFlight) {
    award(9);  // no pop-up asked for: its coins never fly
    app->runSeconds(MoneyPanelView::kLongestFlight - 0.5);
    EXPECT_EQ(wallet(), "$0");
    app->runSeconds(1.0);
    EXPECT_EQ(wallet(), "$9");
}

}  // namespace
