/*
 * Checks the money panel's balance labels, its key price label and the punch animations that mark
 * a change. The fixture builds a scene with given starting balances, and the tests then change
 * them through the currency manager. Labels are read straight after a change, without stepping a
 * frame, so the panel has to react during the change itself. Animations move only when a test
 * advances the engine's time. The last test needs no scene, as it calls the text functions
 * directly.
 */
#include <gtest/gtest.h>

#include "PanelTestScene.h"
#include "platform/Tweens.h"
#include "support/TestEngine.h"

namespace {

using kktest::PanelTestScene;

class MoneyPanelViewTest : public ::testing::Test {
  protected:
    void boot(float dollars, float gems) {
        app.addScene(0, "Hud", [=] { PanelTestScene::build(dollars, gems); });
        app.loadScene(0);
        // One frame is run after loading so that the panel has started before a test reads it.
        app->step();
    }
    MoneyPanelView& panel() { return PanelTestScene::panel(); }
    platform::SceneObject& softLabelObject() { return panel().softCurrencyText->object(); }
    CurrencySystem::CurrencyManager& currencies() { return CurrencySystem::CurrencyManager::I(); }

    // GoogleTest makes a new fixture for each test, so each gets an engine of its own and no
    // balance or tween carries over.
    kktest::TestEngine app;
};

TEST_F(MoneyPanelViewTest, StartShowsTheLoadedBalancesIconsAndPriceWithoutPunching) {
    boot(15, 3);
    EXPECT_EQ(panel().softCurrencyText->text(), "$15");
    EXPECT_EQ(panel().hardCurrencyText->text(), "3");
    EXPECT_EQ(panel().getKeyPriceText->text(), "15");
    EXPECT_EQ(panel().softCurrencyImage->sprite(), "dollar");
    EXPECT_EQ(panel().hardCurrencyImage->sprite(), "gem");
    // The punch marks a change of balance, and showing the loaded amount for the first time is not
    // one.
    EXPECT_FALSE(platform::tweens().isTweening(softLabelObject()));
}

TEST_F(MoneyPanelViewTest, PriceLabelFollowsWhetherTheBalancePaysAPress) {
    boot(15, 0);
    currencies().DecreaseAmount(PanelTestScene::dollar(), 15);
    EXPECT_EQ(panel().softCurrencyText->text(), "$0");
    EXPECT_EQ(panel().getKeyPriceText->text(), "FREE");
    EXPECT_TRUE(platform::tweens().isTweening(softLabelObject()));
    // 14.5 is still short of the price of 15. The 0.5 added next makes exactly 15, since halves
    // are exact in a float, and an exact balance already pays.
    currencies().IncreaseAmount(PanelTestScene::dollar(), 14.5f);
    EXPECT_EQ(panel().softCurrencyText->text(), "$14.5");
    EXPECT_EQ(panel().getKeyPriceText->text(), "FREE");
    currencies().IncreaseAmount(PanelTestScene::dollar(), 0.5f);
    EXPECT_EQ(panel().getKeyPriceText->text(), "15");
}

TEST_F(MoneyPanelViewTest, HardChangeUpdatesOnlyTheHardLabel) {
    boot(20, 1);
    currencies().IncreaseAmount(PanelTestScene::gem(), 4);
    EXPECT_EQ(panel().hardCurrencyText->text(), "5");
    EXPECT_EQ(panel().softCurrencyText->text(), "$20");
    // The soft label's punch must stay still too when only gems change.
    EXPECT_FALSE(platform::tweens().isTweening(softLabelObject()));
}

TEST_F(MoneyPanelViewTest, QuickSoftChangesRestartThePunchFromRest) {
    boot(0, 0);
    currencies().IncreaseAmount(PanelTestScene::dollar(), 10);
    app->runSeconds(0.1);
    ASSERT_TRUE(platform::tweens().isTweening(softLabelObject()));
    EXPECT_NE(softLabelObject().localScale(), glm::vec3(1.0f));  // mid-punch
    currencies().IncreaseAmount(PanelTestScene::dollar(), 10);
    // The running punch was killed and the scale reset before the new one started.
    EXPECT_EQ(softLabelObject().localScale(), glm::vec3(1.0f));
    // Now 0.3 s have passed since the first change, longer than its 0.25 s punch, so a tween still
    // running must belong to the second. The next 0.1 s takes that one past its end as well.
    app->runSeconds(0.2);
    EXPECT_TRUE(
        platform::tweens().isTweening(softLabelObject()));  // 0.25 s punch from the second change
    app->runSeconds(0.1);
    EXPECT_FALSE(platform::tweens().isTweening(softLabelObject()));
    EXPECT_EQ(softLabelObject().localScale(), glm::vec3(1.0f));
}

// A hidden panel hears no change; shown again it reads the balances afresh.
TEST_F(MoneyPanelViewTest, ADisabledPanelCatchesUpWhenShownAgain) {
    boot(5, 0);
    panel().object().setActive(false);
    currencies().IncreaseAmount(PanelTestScene::dollar(), 10);
    // The balance is 15 by now, but the hidden label keeps its old text.
    EXPECT_EQ(panel().softCurrencyText->text(), "$5");
    panel().object().setActive(true);
    EXPECT_EQ(panel().softCurrencyText->text(), "$15");
    // One more change after the panel returns shows that it is listening again, and did not just
    // refresh once.
    currencies().IncreaseAmount(PanelTestScene::dollar(), 1);
    EXPECT_EQ(panel().softCurrencyText->text(), "$16");
}

TEST_F(MoneyPanelViewTest, IconPunchIsShortAndRestartsToo) {
    boot(0, 0);
    platform::SceneObject& icon = panel().softCurrencyImage->object();
    panel().SoftCurrencyImagePunchScaleAnim();
    app->runSeconds(0.05);
    panel().SoftCurrencyImagePunchScaleAnim();
    // Without the reset, the second punch would start from the swollen scale and could leave the
    // icon at the wrong size.
    EXPECT_EQ(icon.localScale(), glm::vec3(1.0f));
    app->runSeconds(0.12);
    EXPECT_FALSE(platform::tweens().isTweening(icon));
}

TEST(MoneyPanelText, BalancesReadAsPlainDecimals) {
    // Whole amounts show no decimals, a large one is written out without an exponent, and 0.1
    // reads as 0.1 despite being inexact in a float.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0"},   {15.0f, "15"}, {1234567.0f, "1234567"},
        {2.5f, "2.5"}, {-5.0f, "-5"}, {0.1f, "0.1"}};
    for (const auto& [amount, text] : cases)
        EXPECT_EQ(MoneyPanelView::BalanceText("", amount), text) << amount;
    EXPECT_EQ(MoneyPanelView::BalanceText("$", 7.0f), "$7");
    // The balance comes first and the price second. A balance equal to the price shows the price,
    // and one cent less shows FREE.
    EXPECT_EQ(MoneyPanelView::PriceText(15.0f, 15.0f), "15");
    EXPECT_EQ(MoneyPanelView::PriceText(14.99f, 15.0f), "FREE");
    EXPECT_EQ(MoneyPanelView::PriceText(20.0f, 25.0f), "FREE");  // follows the designer's price
}

}  // namespace
