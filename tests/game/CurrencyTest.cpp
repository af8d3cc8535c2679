// Balances: lookups by kind, changes saved at once and announced, damaged saves repaired.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "economy/BaseCurrency.h"
#include "economy/CurrencyManager.h"
#include "economy/CurrencySaveManager.h"
#include "economy/EventManager.h"
#include "platform/SaveStore.h"
#include "platform/Scenes.h"
#include "support/TestEngine.h"

namespace {

using namespace CurrencySystem;

// Builds a new asset on each call, so two calls with the same kinds give equal descriptions at
// different addresses. The save key doubles as the display name.
CurrencySORef makeCurrency(CurrencyType type, SoftCurrencyType soft, HardCurrencyType hard,
                           std::string key, float initial) {
    auto so = std::make_shared<CurrencySO>();
    so->CurrencyType = type;
    so->SoftCurrencyType = soft;
    so->HardCurrencyType = hard;
    so->UniqueSaveKey = std::move(key);
    so->DisplayName = so->UniqueSaveKey;
    so->InitialAmount = initial;
    return so;
}

// Runs each test against a booted scene holding one soft and one hard currency. The assets belong
// to the fixture, not the scene, so a test can compare their addresses even after relaunch().
class CurrencyTest : public ::testing::Test {
  protected:
    void SetUp() override { boot(); }
    // The event is static and outlives the fixture, so a listener left on it would point at a
    // destroyed test.
    void TearDown() override {
        EventManager::OnCurrencyChanged.remove({this, &CurrencyTest::Heard});
    }

    void boot() {
        app.addScene(0, "Currencies", [this] {
            auto o = platform::scenes().createObject("CurrencyManager");
            // The object stays inactive until the list is filled, so the manager already has both
            // currencies when it is activated.
            o->setActive(false);
            o->addComponent<CurrencyManager>().CurrencySOList = {dollar, gem};
            o->setActive(true);
        });
        app.loadScene(0);
        // Listening starts once the scene has loaded, so heard holds only what is announced from
        // here on.
        EventManager::OnCurrencyChanged.add({this, &CurrencyTest::Heard});
        heard.clear();
    }
    // Opens a new session on the same saves, reloading the scene that boot() registered. The
    // listener comes off first and goes back on after the load, which keeps it to one registration
    // whether or not the relaunch clears the event.
    void relaunch() {
        EventManager::OnCurrencyChanged.remove({this, &CurrencyTest::Heard});
        app.relaunch();
        app.loadScene(0);
        EventManager::OnCurrencyChanged.add({this, &CurrencyTest::Heard});
        heard.clear();
    }
    // Keeps the address rather than a copy, so a test can tell which object was announced. The
    // asset must outlive the entry.
    void Heard(const CurrencySO& so, float amount) { heard.push_back({&so, amount}); }

    CurrencyManager& manager() { return CurrencyManager::I(); }
    // No test here expects a saved balance of -1, so that result means the key is missing.
    float stored(const std::string& key) { return platform::saveStore().loadFloat(key, -1.0f); }

    CurrencySORef dollar = makeCurrency(CurrencyType::Soft, SoftCurrencyType::Dollar,
                                        HardCurrencyType::Null, "cDollar", 10);
    CurrencySORef gem =
        makeCurrency(CurrencyType::Hard, SoftCurrencyType::Null, HardCurrencyType::Gem, "cGem", 3);
    std::vector<std::pair<const CurrencySO*, float>> heard;
    // Declared last and so destroyed first, while the assets its scene uses still exist.
    kktest::TestEngine app;
};

TEST_F(CurrencyTest, AFreshGameStartsFromTheInitialAmountsWithoutAnnouncing) {
    EXPECT_EQ(manager().GetAmount(*dollar), 10.0f);
    EXPECT_EQ(
        manager().GetAmount(CurrencyType::Hard, SoftCurrencyType::Null, HardCurrencyType::Gem),
        3.0f);
    EXPECT_TRUE(heard.empty());
    // Reading a balance that starts from InitialAmount writes nothing; the key appears with the
    // first saved change.
    EXPECT_FALSE(platform::saveStore().keyExists("cDollar"));
}

TEST_F(CurrencyTest, EveryChangeIsSavedAtOnceAndAnnouncedWithTheNewBalance) {
    manager().IncreaseAmount(*dollar, 40);
    EXPECT_EQ(manager().GetAmount(*dollar), 50.0f);
    EXPECT_EQ(stored("cDollar"), 50.0f);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, dollar.get());
    EXPECT_EQ(heard[0].second, 50.0f);

    // A change of nothing is still saved and announced.
    platform::saveStore().deleteKey("cDollar");
    // The key was deleted just above, so the 50 read next can only come from a new save; without
    // one, stored() would give -1.
    manager().DecreaseAmount(*dollar, 0);
    EXPECT_EQ(stored("cDollar"), 50.0f);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].second, 50.0f);

    manager().DecreaseAmount(*dollar, 15);
    EXPECT_EQ(manager().GetAmount(*dollar), 35.0f);
    // 50 - 15 = 35 has to come back from the store, while the gem, which was never changed, reads
    // its initial 3 again.
    relaunch();
    EXPECT_EQ(manager().GetAmount(*dollar), 35.0f);
    EXPECT_EQ(manager().GetAmount(*gem), 3.0f);
}

TEST_F(CurrencyTest, TheCallersAssetIsAnnouncedAndAnEqualAssetFindsTheSameBalance) {
    // Another object describing the same kind reaches the registered balance.
    CurrencySORef copy = makeCurrency(CurrencyType::Soft, SoftCurrencyType::Dollar,
                                      HardCurrencyType::Null, "other", 0);
    // 10 + 5 = 15: the copy's own initial amount of 0 and its key "other" play no part, because
    // the balance is found by kind.
    manager().IncreaseAmount(*copy, 5);
    EXPECT_EQ(manager().GetAmount(*dollar), 15.0f);
    EXPECT_EQ(stored("cDollar"), 15.0f);  // under the registered currency's key
    ASSERT_EQ(heard.size(), 1u);
    // A listener that compares addresses sees the caller's object here, not the registered one, so
    // it should compare kinds instead.
    EXPECT_EQ(heard[0].first, copy.get());
}

TEST_F(CurrencyTest, HasAmountIsTrueUpToTheBalance) {
    struct Case {
        float balance;
        float asked;
        bool has;
    } cases[] = {
        {15.0f, 15.0f, true}, {14.5f, 15.0f, false}, {20.0f, 0.0f, true}, {0.0f, 0.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.balance);
        // Adds the difference to reach the wanted balance, which may be negative: from 10 the rows
        // add 5, -0.5, 5.5 and -20. These values are exact in a float, so the 15 against 15 row
        // really tests the boundary.
        manager().IncreaseAmount(*dollar, c.balance - manager().GetAmount(*dollar));
        EXPECT_EQ(manager().HasAmount(*dollar, c.asked), c.has);
    }
}

TEST_F(CurrencyTest, LookupsByKind) {
    // The Null currency type finds nothing even when a registered soft type is given, and
    // GetAmount turns that into 0 instead of failing.
    EXPECT_EQ(manager().GetCurrencySO(CurrencyType::Null, SoftCurrencyType::Dollar,
                                      HardCurrencyType::Null),
              nullptr);
    EXPECT_EQ(
        manager().GetAmount(CurrencyType::Null, SoftCurrencyType::Dollar, HardCurrencyType::Null),
        0.0f);
    // Soft lookups ignore the hard type and hard lookups the soft type.
    EXPECT_EQ(manager().GetCurrencySO(CurrencyType::Soft, SoftCurrencyType::Dollar,
                                      HardCurrencyType::Gem),
              dollar.get());
    EXPECT_EQ(manager().GetCurrencySO(CurrencyType::Hard, SoftCurrencyType::Dollar,
                                      HardCurrencyType::Gem),
              gem.get());
    EXPECT_EQ(
        manager().GetCurrencySO(CurrencyType::Soft, SoftCurrencyType::Null, HardCurrencyType::Null),
        nullptr);
    // A number that is no currency type throws, unlike Null, which gives a null result. GetAmount
    // lets the same exception through, checked here with a negative number.
    EXPECT_THROW(manager().GetCurrencySO(static_cast<CurrencyType>(7), SoftCurrencyType::Null,
                                         HardCurrencyType::Null),
                 std::out_of_range);
    EXPECT_THROW(manager().GetAmount(static_cast<CurrencyType>(-1), SoftCurrencyType::Null,
                                     HardCurrencyType::Null),
                 std::out_of_range);
}

TEST_F(CurrencyTest, SetAmountWithoutSavingNeitherSavesNorAnnounces) {
    // A second balance over the dollar asset, made without the manager. The flag passed to
    // SetAmount decides whether the value reaches the store.
    BaseCurrency balance(dollar);
    balance.SetAmount(7, false);
    EXPECT_EQ(balance.GetAmount(), 7.0f);
    EXPECT_FALSE(platform::saveStore().keyExists("cDollar"));
    EXPECT_TRUE(heard.empty());
    balance.SetAmount(8, true);
    EXPECT_EQ(stored("cDollar"), 8.0f);
}

TEST_F(CurrencyTest, ChangesThatWouldBreakABalanceAreRefused) {
    // Soft with a Null soft type matches neither registered currency, so the change is dropped
    // with a warning and nothing is announced.
    CurrencySORef stranger =
        makeCurrency(CurrencyType::Soft, SoftCurrencyType::Null, HardCurrencyType::Null, "x", 0);
    manager().IncreaseAmount(*stranger, 5);
    EXPECT_TRUE(app.log().contains(platform::LogLevel::Warning, "no balance of that currency"));
    manager().IncreaseAmount(*dollar, std::numeric_limits<float>::quiet_NaN());
    manager().DecreaseAmount(*dollar, std::numeric_limits<float>::infinity());
    // The first increase is accepted: 10 is too small to alter the largest float, so the sum stays
    // finite. The second would overflow to infinity and is refused, leaving the balance as it was.
    manager().IncreaseAmount(*dollar, std::numeric_limits<float>::max());
    manager().IncreaseAmount(*dollar, std::numeric_limits<float>::max());
    EXPECT_TRUE(std::isfinite(manager().GetAmount(*dollar)));
    EXPECT_TRUE(app.log().contains(platform::LogLevel::Warning, "not a finite number"));
    EXPECT_EQ(heard.size(), 1u);  // only the one finite increase
}

TEST_F(CurrencyTest, DamagedSavedBalancesAreRepairedWithAWarning) {
    // Values that are not finite fall back to the initial 10, a negative one becomes 0, and one
    // above 1.0e12 is cut to that limit. The 42 row is the control: it loads unchanged and without
    // a warning.
    struct Case {
        float saved;
        float loaded;
    } cases[] = {{std::numeric_limits<float>::quiet_NaN(), 10.0f},
                 {std::numeric_limits<float>::infinity(), 10.0f},
                 {-25.0f, 0.0f},
                 {3.0e38f, 1.0e12f},
                 {42.0f, 42.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        // Writes past the manager, straight into the store, so the value is first met when the
        // relaunched session loads it. The 42 row also relies on the log starting empty then, or
        // the warnings of earlier rows would still be found.
        platform::saveStore().saveFloat("cDollar", c.saved);
        relaunch();
        EXPECT_EQ(manager().GetAmount(*dollar), c.loaded);
        EXPECT_EQ(app.log().contains(platform::LogLevel::Warning, "Save key \"cDollar\" holds "),
                  c.saved != 42.0f);
    }
    // A balance stored as another type reads as the initial amount.
    platform::saveStore().saveString("cDollar", "lots");
    // The key last held 42, so reading 10 shows that the initial amount was used and not the
    // earlier number.
    relaunch();
    EXPECT_EQ(manager().GetAmount(*dollar), 10.0f);
}

}  // namespace
