// A slot keeps the key indices it last read until its keys change, and the grid's board
// version moves with every such change: what the slot answers must always be what its keys
// say now, through real play (moves, feeds, merges, deals, bought slots) and through the odd
// ways a key can change under it.

#include <gtest/gtest.h>

#include <vector>

#include "BoardWorld.h"
#include "autoplay/SensiblePlayerPolicy.h"
#include "board/Grid.h"
#include "board/InputManager.h"
#include "board/Key.h"
#include "board/KeySlot.h"
#include "economy/KeyGenerator.h"
#include "frontend/headless/AutoplayDriver.h"
#include "platform/Routine.h"
#include "platform/Scenes.h"
#include "platform/Tweens.h"
#include "support/GameHarness.h"

using boardtest::BoardWorld;
using boardtest::layout;
using boardtest::open;
using V = std::vector<int>;

class BoardVersionTestAccess {
  public:
    // Whether the slot moves, worked out afresh from its routines and its keys' tweens.
    static bool MovingNow(const KeySlot& slot) {
        const InputManager* input = InputManager::Existing();
        const bool lifted =
            !slot.selectedKeys.empty() && input && input->selectedKeySlot.get() == &slot;
        return slot.WorkOutMoving(lifted);
    }
};

namespace {

using Access = BoardVersionTestAccess;

// The slot's keys read afresh, key by key, as the catalogue places them.
V freshKinds(const KeySlot& slot) {
    const KeyGenerator& generator = KeyGenerator::I();
    V out;
    for (const auto& k : slot.keys)
        if (const Key* key = k.get()) out.push_back(generator.GetKeyIndex(*key));
    return out;
}

std::vector<V> freshBoard() {
    std::vector<V> out;
    for (const auto& s : Grid::I().allKeySlotList) out.push_back(s ? freshKinds(*s) : V{});
    return out;
}

}  // namespace

TEST(BoardVersion, SlotsAnswerWhatTheirKeysSayThroughoutPlay) {
    kktest::GameHarness game;  // a fresh save: the tutorial first, then free play
    ASSERT_GT(game.host().framesRun(), 0) << game.why();
    SensiblePlayerPolicy policy;
    std::vector<V> before;
    std::uint64_t versionBefore = 0;
    int changes = 0;
    AutoplayDriver driver(policy, game.input());
    for (int frame = 0; frame < 4 * 60 * 60; ++frame) {
        driver.tap([&] { game.host().frame(); });
        const Grid* grid = Grid::Existing();
        if (!grid) continue;
        const std::vector<V> now = freshBoard();
        for (size_t i = 0; i < now.size(); ++i) {
            const KeySlot& slot = *grid->allKeySlotList[i];
            ASSERT_EQ(slot.KeyIndices(), now[i]) << "slot " << i << ", frame " << frame;
            ASSERT_EQ(slot.IsMoving(), Access::MovingNow(slot))
                << "slot " << i << ", frame " << frame;
        }
        if (now != before) {
            ++changes;
            EXPECT_NE(Grid::BoardVersion(), versionBefore)
                << "the keys changed but the board version did not, frame " << frame;
        }
        before = now;
        versionBefore = Grid::BoardVersion();
    }
    const SensiblePlayerPolicy::Counters& c = policy.counters();
    EXPECT_GT(changes, 100);
    EXPECT_GT(c.moves, 10) << policy.summary();
    EXPECT_GT(c.feeds, 5) << policy.summary();
    EXPECT_GT(c.merges, 10) << policy.summary();
    EXPECT_GT(c.getKeyPresses, 2) << policy.summary();
    EXPECT_GT(c.slotsBought, 0) << policy.summary();
}

TEST(BoardVersion, ASlotFollowsAKeyThatChangesKindOrIsDestroyedUnderIt) {
    BoardWorld w(layout({open({2, 2, 3}), open({5})}));
    w.start();
    KeySlot& slot = w.slot(0);
    ASSERT_EQ(slot.KeyIndices(), (V{2, 2, 3}));

    std::uint64_t version = Grid::BoardVersion();
    slot.keys[1]->SetKeyData(w.kinds()[4], slot);  // the middle key becomes a 4
    EXPECT_NE(Grid::BoardVersion(), version);
    EXPECT_EQ(slot.KeyIndices(), (V{2, 4, 3}));
    // The state is the record: the scene follows it, never the other way round.
    EXPECT_EQ(w.grid().Model().At(0).kinds, (V{2, 2, 3}));

    // Taken out of the scene without the slot being told: it reads as absent once it is gone.
    version = Grid::BoardVersion();
    platform::scenes().destroy(slot.keys[0]->object());
    w.frames(1);
    EXPECT_NE(Grid::BoardVersion(), version);
    EXPECT_EQ(slot.KeyIndices(), (V{4, 3}));
    EXPECT_EQ(slot.KeyIndexList(), (V{4, 3}));
    EXPECT_EQ(w.keys(1), (V{5})) << "the other slot is untouched";
}

TEST(BoardVersion, AShuffleIsReadAtOnce) {
    BoardWorld w(layout({open({1, 1, 2, 2, 3}), open({3, 3, 1}), open({})}));
    w.start();
    const std::vector<V> before = freshBoard();
    for (size_t i = 0; i < before.size(); ++i)
        ASSERT_EQ(w.slot(static_cast<int>(i)).KeyIndices(), before[i]);
    w.generator().StartShuffle();
    for (int frame = 0; frame < 120; ++frame) {
        const std::vector<V> now = freshBoard();
        for (size_t i = 0; i < now.size(); ++i)
            ASSERT_EQ(w.slot(static_cast<int>(i)).KeyIndices(), now[i])
                << "slot " << i << ", frame " << frame;
        w.frames(1);
    }
}

TEST(BoardVersion, ASlotKnowsItStoppedMovingHoweverItsFlightsEnd) {
    // A move sets two slots moving; the flights then end by landing, by being killed, by
    // their key being destroyed or by the slot's routines being stopped.
    enum class End { Land, KillTweens, DestroyKey, StopRoutines };
    for (End end : {End::Land, End::KillTweens, End::DestroyKey, End::StopRoutines}) {
        SCOPED_TRACE(static_cast<int>(end));
        BoardWorld w(layout({open({2, 2, 2}), open({2}), open({})}));
        w.start();
        KeySlot& from = w.slot(0);
        KeySlot& to = w.slot(1);
        ASSERT_FALSE(from.IsMoving());
        ASSERT_TRUE(w.tapSlot(0));
        w.frames(20);  // the run is up
        ASSERT_TRUE(w.tapSlot(1));
        w.frames(2);
        ASSERT_TRUE(from.IsMoving());
        ASSERT_TRUE(to.IsMoving());
        switch (end) {
            case End::Land:
                break;
            case End::KillTweens:
                for (const auto& k : to.keys) platform::tweens().kill(k->object(), false);
                break;
            case End::DestroyKey:
                for (const auto& k : to.keys)
                    if (platform::tweens().isTweening(k->object()))
                        platform::scenes().destroy(k->object());
                break;
            case End::StopRoutines:
                platform::stopAllRoutines(to);
                break;
        }
        for (int frame = 0; frame < 90; ++frame) {
            for (KeySlot* s : {&from, &to, &w.slot(2)})
                ASSERT_EQ(s->IsMoving(), Access::MovingNow(*s)) << "frame " << frame;
            w.frames(1);
        }
        EXPECT_FALSE(from.IsMoving());
        EXPECT_FALSE(to.IsMoving());
    }
}
