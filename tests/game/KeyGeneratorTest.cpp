// The key generator: the get-key price and deal, the dealing pool, unlocks and retirement,
// the shuffle's highest kinds, and its saved counters.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "EconomyWorld.h"
#include "foundation/Keys.h"

// Reaches the generator's working steps.
class KeyGeneratorTestAccess {
  public:
    // Rebuilds the pool from three inputs: the current box's locks, unlockedKeyNumber and
    // minSpawnableKeyIndex. The result is read back through SpawnableKeyDataIndexList(), so a test
    // must set all three first.
    static void Pool(KeyGenerator& g) { g.SetSpawnableKeyDataIndexList(); }
    // One random draw of a group size for this slot. Repeated calls differ, so tests look at the
    // range over many draws.
    static int Count(KeyGenerator& g, KeySlot& s) { return g.GetSpawnableKeyCount(s); }
};
class BoxGeneratorTestAccess {
  public:
    // Puts a chosen lock on the box by data index, so a test decides which kinds the pool may
    // hold.
    static void PlaceLock(BoxGenerator& g, Box& box, int index) { g.PlaceLock(box, index); }
};

namespace {

using boardtest::layout;
using boardtest::locked;
using boardtest::open;
using econtest::EconomyWorld;
using Kestrune::SaveManager::Keys;
using V = std::vector<int>;

// The current box asks for exactly these lock data indices (lock number = index + 1).
void setLocks(EconomyWorld& w, const V& lockIndices) {
    Box* box = w.currentBox();
    // A failed ASSERT leaves only this helper, not the test that called it; the calling test would
    // go on with the box unchanged.
    ASSERT_NE(box, nullptr);
    while (!box->boxLockList.empty()) box->RemoveLockFromList(*box->boxLockList.front());
    for (int i : lockIndices) BoxGeneratorTestAccess::PlaceLock(w.boxes(), *box, i);
    w.boxes().PutSequenceInState();  // the box as it now stands
}

// The manager takes a change, not a target, so the difference is passed: going from 100 to 15
// passes -85. The call runs through the normal currency path and may be announced, so listeners
// that should hear only a press are created after it.
void setDollars(EconomyWorld& w, float amount) {
    CurrencySystem::CurrencyManager::I().IncreaseAmount(w.dollar(), amount - w.dollars());
}

// Records each announced balance while it is in scope. The event outlives this object and the
// handler captures `this`, so the destructor must unregister it; a copy would hold a handler that
// still writes into the first object.
struct Announcements {
    Announcements() { CurrencySystem::EventManager::OnCurrencyChanged.add(handler); }
    ~Announcements() { CurrencySystem::EventManager::OnCurrencyChanged.remove(handler); }
    std::vector<float> balances;
    platform::Delegate<void(const CurrencySystem::CurrencySO&, float)> handler{
        [this](const CurrencySystem::CurrencySO&, float amount) { balances.push_back(amount); }};
};

// Looks at the first `count` slots only; a slot counts once however many keys it holds.
int slotsWithKeys(EconomyWorld& w, int count) {
    int n = 0;
    for (int i = 0; i < count; ++i) n += !w.keys(i).empty();
    return n;
}

TEST(KeyGeneratorPrice, APressCostsFifteenOrNothingAndIsAlwaysAnnounced) {
    // The cases stand around the price of 15: 20 leaves 5, exactly 15 leaves 0, and 14 is one
    // short and stays whole. The refused presses must still announce the unchanged balance once.
    struct Case {
        float before;
        float after;
    } cases[] = {{20, 5}, {15, 0}, {14, 14}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        EconomyWorld w;
        w.start();
        setDollars(w, c.before);
        // Created after setDollars, so the only balance heard is the one from the press.
        Announcements heard;
        w.generator().GenerateKeyByButton();
        EXPECT_EQ(w.dollars(), c.after);
        ASSERT_EQ(heard.balances.size(), 1u);
        EXPECT_EQ(heard.balances[0], c.after);
        // The default of -1 matches no expected balance, so a press that saved nothing fails here
        // instead of passing by chance.
        EXPECT_EQ(platform::saveStore().loadFloat(econtest::kDollarKey, -1), c.after);
    }
}

// A press that cannot deal a single key is not charged: a board with no slot free to deal
// into, and a box whose only lock asks for the first kind (the pool is then empty).
TEST(KeyGeneratorPrice, APressThatDealsNothingCostsNothing) {
    {
        // Both slots hold ten keys and so have no free blank. The single 1 on top keeps them from
        // being completed slots of one kind, which leaves lack of room as the only reason for the
        // refusal.
        EconomyWorld w(
            layout({open({0, 0, 0, 0, 0, 0, 0, 0, 0, 1}), open({0, 0, 0, 0, 0, 0, 0, 0, 0, 1})}));
        w.start();
        setDollars(w, 20);
        w.generator().GenerateKeyByButton();
        EXPECT_EQ(w.dollars(), 20);
    }
    {
        EconomyWorld w;
        w.start();
        // Here there are free slots and enough money, so only the empty pool can stop the deal:
        // lock number 1 leaves 1 - 1 = 0 kinds.
        setLocks(w, {0});
        setDollars(w, 20);
        w.generator().GenerateKeyByButton();
        EXPECT_EQ(w.dollars(), 20);
        EXPECT_EQ(slotsWithKeys(w, 2), 0);
    }
}

TEST(KeyGeneratorDeal, OneOfSeveralCandidateSlotsIsLeftOutAndASingleOneIsKept) {
    {
        // Two empty slots are both candidates; one is left out, so exactly one receives keys.
        EconomyWorld w(layout({open({}), open({})}));
        w.start();
        w.generator().GenerateKeyByButton();
        EXPECT_EQ(slotsWithKeys(w, 2), 1);
    }
    {
        // The locked slot is no candidate, which leaves a single one. Dropping that too would make
        // the press deal nothing.
        EconomyWorld w(layout({open({}), locked(40)}));
        w.start();
        w.generator().GenerateKeyByButton();
        EXPECT_EQ(slotsWithKeys(w, 1), 1);
        EXPECT_TRUE(w.keys(1).empty());
    }
}

TEST(KeyGeneratorDeal, ThePoolHoldsEveryDealableKindTwice) {
    // The expected pools follow n = min(unlocked, highest lock number) - 1 kinds, counted up from
    // minSpawnable, each entered twice. With 5 unlocked and highest lock 3, n = 2 gives kinds 0
    // and 1. With 4 unlocked, highest lock 9 and a start of 2, n = 3 gives 2, 3 and 4. The last
    // case has n = 19 from kind 15, cut off after kind 19.
    struct Case {
        int unlocked;
        V locks;  // lock data indices of the current box
        int minSpawnable;
        V pool;
    } cases[] = {
        {5, {2, 1}, 0, {0, 0, 1, 1}},     // highest lock number 3
        {4, {8}, 2, {2, 2, 3, 3, 4, 4}},  // highest lock number 9: n = 4 - 1
        {5, {}, 0, {}},                   // a box without locks deals nothing
        {5, {0}, 0, {}},                  // lock number 1: n = 0
        {20,
         {19},
         15,
         {15, 15, 16, 16, 17, 17, 18, 18, 19, 19}},  // the rest lies beyond the catalogue
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unlocked);
        EconomyWorld w;
        w.start();
        setLocks(w, c.locks);
        w.generator().unlockedKeyNumber = c.unlocked;
        w.generator().minSpawnableKeyIndex = c.minSpawnable;
        // The two fields were set directly on the generator; this carries them into the state and
        // has to come before the pool is built.
        w.generator().PutProgressionInState();
        KeyGeneratorTestAccess::Pool(w.generator());
        EXPECT_EQ(w.generator().SpawnableKeyDataIndexList(), c.pool);
    }
}

// With 20 unlocked and lock number 20, n is 19, so from 15 the kinds would run up to 33 while the
// catalogue ends at 19. Cutting the pool short must leave a warning in the log.
TEST(KeyGeneratorDeal, AKindBeyondTheCatalogueIsNeverDealt) {
    EconomyWorld w;
    w.start();
    setLocks(w, {19});
    w.generator().unlockedKeyNumber = 20;
    w.generator().minSpawnableKeyIndex = 15;
    w.generator().PutProgressionInState();
    KeyGeneratorTestAccess::Pool(w.generator());
    EXPECT_TRUE(w.logged(platform::LogLevel::Warning, "beyond the key catalogue"));
}

TEST(KeyGeneratorDeal, GroupSizesFollowTheFreeBlanks) {
    // Slots holding 0, 3, 4, 5, 6, 7, 8, 9 keys of alternating kinds: 10, 7, 6 ... 1 free blanks.
    std::vector<BoardSlotContent> slots;
    // Free blanks are 10 minus the held keys, so the list also covers a full slot with 0 blanks,
    // which must draw a group of 0.
    const int held[] = {0, 3, 4, 5, 6, 7, 8, 9, 10};
    for (int n : held) {
        V keys;
        // Alternating kinds keep the slot with ten keys from counting as completed.
        for (int k = 0; k < n; ++k) keys.push_back(k % 2);
        slots.push_back(open(keys));
    }
    EconomyWorld w(layout(slots));
    w.start();
    struct Range {
        int lo, hi;
    };
    // Bounds by free blanks. The lower bound falls from 2 to 1 at five blanks, and the upper one
    // shrinks from four blanks down, so a group never exceeds the room: three free blanks give at
    // most 2 keys, a single one exactly 1.
    const std::map<int, Range> expected = {{10, {2, 4}}, {7, {2, 4}}, {6, {2, 4}},
                                           {5, {1, 4}},  {4, {1, 3}}, {3, {1, 2}},
                                           {2, {1, 2}},  {1, {1, 1}}, {0, {0, 0}}};
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
        const int blanks = w.slot(i).GetBlankCount();
        SCOPED_TRACE(blanks);
        const Range r = expected.at(blanks);
        std::set<int> seen;
        // Enough draws for both ends of a range of at most four sizes to turn up; with few draws
        // the checks on the smallest and largest value would fail now and then.
        for (int draw = 0; draw < 300; ++draw)
            seen.insert(KeyGeneratorTestAccess::Count(w.generator(), w.slot(i)));
        EXPECT_EQ(*seen.begin(), r.lo);
        EXPECT_EQ(*seen.rbegin(), r.hi);
        // The ends alone would not show a gap: for 2 to 4 the set must hold three sizes, so 3 was
        // drawn as well.
        EXPECT_EQ(static_cast<int>(seen.size()), r.hi - r.lo + 1);
    }
}

TEST(KeyGeneratorDeal, APressFillsAtMostFourSlotsAndGivesAKindToAtMostTwo) {
    for (std::uint64_t seed = 0; seed < 6; ++seed) {
        SCOPED_TRACE(seed);
        EconomyWorld w(
            layout({open({}), open({}), open({}), open({}), open({}), open({}), open({})}));
        w.start();
        // Seeded after the start, so that random numbers used while the game starts do not shift
        // the deal; each seed then gives a repeatable press.
        w.engine().local().random().seed(seed);
        setLocks(w, {2});  // highest lock number 3: pool 0, 0, 1, 1
        w.generator().GenerateKeyByButton();
        // The dealt keys must land before the slots are free again, which the isAvailable check
        // below relies on.
        w.settle();
        std::map<int, int> slotsPerKind;
        int filled = 0;
        for (int i = 0; i < 7; ++i) {
            const V keys = w.keys(i);
            if (keys.empty()) continue;
            ++filled;
            EXPECT_TRUE(std::all_of(keys.begin(), keys.end(), [&](int k) { return k == keys[0]; }));
            // Every slot starts with ten free blanks, so the group size lies between 2 and 4.
            EXPECT_GE(keys.size(), 2u);
            EXPECT_LE(keys.size(), 4u);
            ++slotsPerKind[keys[0]];
            EXPECT_TRUE(w.slot(i).isAvailable);
        }
        EXPECT_EQ(filled, 4);  // six candidates after one is left out, four pool entries
        // Each pool entry serves one slot and each kind is entered twice, so no kind can reach a
        // third slot.
        for (auto [kind, n] : slotsPerKind) EXPECT_LE(n, 2) << kind;
    }
}

// Nine held keys leave one blank, where the group size can only be 1. The other slot is locked, so
// this one is the single candidate and is not left out; the mixed kinds keep the filled slot from
// being completed.
TEST(KeyGeneratorDeal, ASlotWithOneFreeBlankGetsExactlyOneKey) {
    EconomyWorld w(layout({open({0, 1, 0, 1, 0, 1, 0, 1, 0}), locked(40)}));
    w.start();
    w.generator().GenerateKeyByButton();
    w.settle();
    EXPECT_EQ(w.keys(0).size(), 10u);
    EXPECT_TRUE(w.slot(0).isAvailable);
}

TEST(KeyGeneratorDeal, ASlotWhoseKeysAreStillMovingIsNotDealtInto) {
    EconomyWorld w(layout({open({0, 1}), open({1, 0})}));
    w.start();
    w.slot(0).isAvailable = false;  // e.g. its merge or a transfer is running
    // With slot 0 unavailable, slot 1 is the only candidate and must be dealt into. The lists are
    // read without settling because dealt keys join them at once, before their flights end.
    w.generator().GenerateKeyByButton();
    EXPECT_EQ(w.keys(0), (V{0, 1}));
    EXPECT_GT(w.keys(1).size(), 2u);
}

TEST(KeyGeneratorDeal, APressDropsTheSelection) {
    EconomyWorld w(layout({open({1, 1}), open({})}));
    w.start();
    ASSERT_TRUE(w.tap("KeySlot_0"));
    // Makes sure that something was selected, otherwise the null check after the press would prove
    // nothing.
    ASSERT_EQ(w.input().selectedKeySlot.get(), &w.slot(0));
    w.generator().GenerateKeyByButton();
    EXPECT_EQ(w.input().selectedKeySlot.get(), nullptr);
    // The input forgets the slot at once, but the lifted keys still have to drop back; the slot is
    // free only after they land.
    w.settle();
    EXPECT_TRUE(w.slot(0).selectedKeys.empty());
    EXPECT_TRUE(w.slot(0).isAvailable);
}

// A produced index equal to the unlocked count is the first kind not yet unlocked. With 11
// unlocked, index 11 raises the count to 12 and, as the twelfth kind, moves the lowest dealt kind
// from 0 to 1. With 10 unlocked the count rises but nothing retires, and index 9 with 11 unlocked
// changes neither counter.
TEST(KeyGeneratorUnlock, AMergeReachingTheNextKindUnlocksItAndRetiresFromTheTwelfth) {
    struct Case {
        int unlocked;
        int produced;
        int unlockedAfter;
        int minAfter;
    } cases[] = {{11, 11, 12, 1}, {10, 10, 11, 0}, {11, 9, 11, 0}, {12, 12, 13, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unlocked);
        EconomyWorld w(layout({open({})}));
        w.start();
        w.generator().unlockedKeyNumber = c.unlocked;
        w.generator().PutProgressionInState();
        KeySlot& s = w.slot(0);
        // Calls the merge's spawn step directly, so no completed slot is needed; the key goes into
        // the given blank.
        w.generator().SpawnDefaultKeyForMerge(s, c.produced, s.keyBlanks[0]->position(),
                                              *s.keyBlanks[0]);
        // The second key of the same merge sees the raised count.
        w.generator().SpawnDefaultKeyForMerge(s, c.produced, s.keyBlanks[1]->position(),
                                              *s.keyBlanks[1]);
        EXPECT_EQ(w.generator().unlockedKeyNumber, c.unlockedAfter);
        EXPECT_EQ(w.generator().minSpawnableKeyIndex, c.minAfter);
        EXPECT_EQ(w.keys(0), (V{c.produced, c.produced}));
        const auto events = w.analytics("unlocked_key_number_");
        // Two keys were produced but at most one event may exist: after the first key raised 11 to
        // 12, index 11 is below the count and unlocks nothing more.
        ASSERT_EQ(events.size(), c.unlockedAfter != c.unlocked ? 1u : 0u);
        if (!events.empty()) {
            EXPECT_EQ(events[0]["level"], c.unlockedAfter);
            EXPECT_EQ(platform::saveStore().loadInt(Keys::UNLOCKED_KEY_NUMBER, -1),
                      c.unlockedAfter);
        }
        // The lowest kind is saved only when an unlock has moved it; while it is still 0 the key
        // must be absent from the store.
        EXPECT_EQ(platform::saveStore().keyExists(Keys::MIN_SPAWNABLE_KEY_NUMBER), c.minAfter != 0);
    }
}

TEST(KeyGeneratorUnlock, MergingTheHighestKindYieldsTheHighestKindAgain) {
    EconomyWorld w(layout({open({})}));
    w.start();
    const int kinds = static_cast<int>(w.generator().allKeyDataList.size());
    w.generator().unlockedKeyNumber = kinds;
    KeySlot& s = w.slot(0);
    // Indices end at kinds - 1, so `kinds` is the index a merge of the highest kind asks for. It
    // equals the unlocked count too, so without the limit it would look like a new unlock.
    w.generator().SpawnDefaultKeyForMerge(s, kinds, s.keyBlanks[0]->position(), *s.keyBlanks[0]);
    EXPECT_EQ(w.keys(0), (V{kinds - 1}));
    EXPECT_EQ(w.generator().unlockedKeyNumber, kinds);
    // Any index outside the catalogue answers its nearest entry instead of reading past it.
    EXPECT_EQ(w.generator().KeyDataAt(kinds + 5), w.generator().allKeyDataList.back());
    EXPECT_EQ(w.generator().KeyDataAt(-2), w.generator().allKeyDataList.front());
}

TEST(KeyGeneratorShuffle, TheTwoHighestKindsOnTheBoardAreGroupedAndLogged) {
    {
        // Across the whole board 5 and 3 are the two highest kinds. Each slot keeps only its keys
        // of those kinds, so {0, 3} becomes {3} and {5, 2} becomes {5}.
        EconomyWorld w(layout({open({0, 3}), open({5, 2}), open({})}));
        w.start();
        w.generator().StartShuffle();
        EXPECT_EQ(w.generator().MaxKeyIndexList(), (V{5, 3}));
        EXPECT_EQ(w.countLines("Max key list: : 5"), 1);
        EXPECT_EQ(w.countLines("Max key list: : 3"), 1);
        w.settle();
        EXPECT_EQ(w.keys(0), (V{3}));
        EXPECT_EQ(w.keys(1), (V{5}));
    }
    {
        // Kind 0 is not counted by the shuffle, so a board holding nothing else has no highest
        // kinds.
        EconomyWorld w(layout({open({0, 0}), open({})}));
        w.start();
        w.generator().StartShuffle();
        EXPECT_TRUE(w.generator().MaxKeyIndexList().empty());
    }
}

TEST(KeyGeneratorSaving, TheUnlockedCountIsWrittenOnPauseResumeAndQuit) {
    EconomyWorld w;
    w.start();
    // Reads the store afresh at each call; -1 stands for a missing key.
    const auto stored = [] { return platform::saveStore().loadInt(Keys::UNLOCKED_KEY_NUMBER, -1); };
    w.generator().unlockedKeyNumber = 7;
    w.generator().PutProgressionInState();
    w.pause();
    EXPECT_EQ(stored(), 7);
    // Overwrites what the pause saved. Without this the 7 would still be there and the check after
    // the resume would pass even if the resume wrote nothing.
    platform::saveStore().saveInt(Keys::UNLOCKED_KEY_NUMBER, 3);
    w.resume();
    EXPECT_EQ(stored(), 7);
    w.generator().unlockedKeyNumber = 8;
    w.generator().PutProgressionInState();
    w.quit();
    EXPECT_EQ(stored(), 8);
    w.relaunch();
    EXPECT_EQ(w.generator().unlockedKeyNumber, 8);
}

TEST(KeyGeneratorSaving, SavedCountersOutsideTheCatalogueAreRepaired) {
    // A count above the catalogue drops to 20 and a count of 2 rises to 5. A lowest kind that is
    // negative or not below the count is replaced by max(0, unlocked - 11), as the designer's
    // start is 0 here: 15 unlocked with 15 saved gives 4, and 20 with 99 gives 9. A saved 14 with
    // 15 unlocked is just inside the limit and stays.
    struct Case {
        int unlocked;
        int minSpawnable;  // -100: not saved
        int unlockedAfter;
        int minAfter;
    } cases[] = {{999, 3, 20, 3},
                 {2, -100, 5, 0},
                 {6, -3, 6, 0},
                 {9, 4, 9, 4},
                 // The lowest dealt kind stays below the unlocked count (40 with 5 unlocked once
                 // dealt kinds 41 to 45, which no box asks for); repaired to the rule's value, the
                 // designer's start raised by one per unlock from the twelfth on.
                 {6, 50, 6, 0},
                 {5, 40, 5, 0},
                 {15, 15, 15, 4},
                 {15, 14, 15, 14},
                 {20, 99, 20, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unlocked);
        EconomyWorld w;
        w.start();
        // Written after the first start and read by the relaunch, so the counters pass through the
        // loading code.
        platform::saveStore().saveInt(Keys::UNLOCKED_KEY_NUMBER, c.unlocked);
        if (c.minSpawnable != -100)
            platform::saveStore().saveInt(Keys::MIN_SPAWNABLE_KEY_NUMBER, c.minSpawnable);
        w.relaunch();
        EXPECT_EQ(w.generator().unlockedKeyNumber, c.unlockedAfter);
        EXPECT_EQ(w.generator().minSpawnableKeyIndex, c.minAfter);
        // A warning is due only when a saved value was replaced; a missing key or a value kept as
        // it was is not checked for one.
        if (c.minSpawnable != -100 && c.minSpawnable != c.minAfter) {
            EXPECT_TRUE(w.logged(
                platform::LogLevel::Warning,
                "Save key \"minSpawnableKeyNumber_\" holds " + std::to_string(c.minSpawnable)))
                << "the warning names the key and the value found";
        }
    }
}

TEST(KeyGeneratorSaving, ADamagedUnlockedCountKeepsEveryKindOnTheSavedBoard) {
    // The board holds kind 15 and five kinds are retired: a damaged unlocked count must not
    // drop the player back to the fresh game's kinds.
    struct Case {
        const char* what;
        // A function rather than a value, because the damage has to be done after the world has
        // started, and one case stores text where the others store numbers.
        std::function<void()> damage;
        int unlockedAfter;
        int minAfter;
    } cases[] = {
        {"text", [] { platform::saveStore().saveString(Keys::UNLOCKED_KEY_NUMBER, "abc"); }, 16, 5},
        {"negative", [] { platform::saveStore().saveInt(Keys::UNLOCKED_KEY_NUMBER, -7); }, 16, 5},
        {"beyond the catalogue",
         [] { platform::saveStore().saveInt(Keys::UNLOCKED_KEY_NUMBER, 999); }, 20, 5},
        // Readable and in range: the save is taken as it is.
        {"in range", [] { platform::saveStore().saveInt(Keys::UNLOCKED_KEY_NUMBER, 17); }, 17, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The highest kind on the board is 15, which needs at least 15 + 1 = 16 unlocked kinds.
        // This is where the 16 for the unreadable and the negative count comes from; 999 is
        // limited to 20 instead.
        EconomyWorld w(layout({open({15, 15, 12}), open({6})}));
        w.start();
        c.damage();
        platform::saveStore().saveInt(Keys::MIN_SPAWNABLE_KEY_NUMBER, 5);
        w.relaunch();
        EXPECT_EQ(w.generator().unlockedKeyNumber, c.unlockedAfter);
        EXPECT_EQ(w.generator().minSpawnableKeyIndex, c.minAfter);
        EXPECT_EQ(w.keys(0), (V{15, 15, 12}));
        // The saved 5 lies below each repaired count, so it must be taken over without a
        // complaint.
        EXPECT_FALSE(
            w.logged(platform::LogLevel::Warning, "Save key \"minSpawnableKeyNumber_\" holds"));
        // The negative count is reported as 5 because -7 is first raised to that minimum, and only
        // then does the board lift it to 16. Text gives no number at all, so the message says so.
        if (c.unlockedAfter == 16) {
            EXPECT_TRUE(w.logged(platform::LogLevel::Warning,
                                 std::string("Save key \"unlockedKeyNumber_\" holds ") +
                                     (c.what == std::string("text") ? "no readable count" : "5") +
                                     ", the saved board's highest kind is 15; using 16."));
        }
        // Text leads to two warnings: the store reports the wrong type, and the generator reports
        // the count it settled on.
        if (c.what == std::string("text")) {
            EXPECT_TRUE(w.logged(platform::LogLevel::Warning,
                                 "Save key \"unlockedKeyNumber_\" holds a string (found text "
                                 "\"abc\"), expected an int from -2147483648 to 2147483647; "
                                 "using what the rest of the save gives."))
                << "the store names what is used instead, not a number only the code knows";
        }
    }
}

TEST(KeyGeneratorSaving, AFreshGameUsesTheDesignersCounters) {
    // The start values 4 and 2 differ from the 5 and 0 of the default world, so they can only come
    // from this economy content.
    EconomyWorld w(layout({open({})}), econtest::keysJson(), econtest::economyJson(10, 4, 2));
    w.start();
    EXPECT_EQ(w.generator().unlockedKeyNumber, 4);
    EXPECT_EQ(w.generator().minSpawnableKeyIndex, 2);
}

}  // namespace
