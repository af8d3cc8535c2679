// The autoplay player's judgement on boards at rest, without the game running.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "autoplay/AutoplayBoard.h"
#include "autoplay/SensibleMoveChooser.h"

namespace {

using Kind = AutoplayChoice::Kind;

// Open slots holding `contents` (key indices, bottom first), then `locked` locked slots.
AutoplayBoard board(const std::vector<std::vector<int>>& contents, int locked = 0) {
    AutoplayBoard b;
    for (const auto& keys : contents) {
        AutoplayBoard::Slot s;
        s.unlocked = true;
        s.keys = keys;
        b.slots.push_back(s);
        const int i = static_cast<int>(b.slots.size()) - 1;
        // IsPure takes a slot index, so the slot has to be on the board before it can be asked.
        // Ten keys of one kind count as completed; ten mixed ones do not.
        b.slots.back().completed = keys.size() == 10 && b.IsPure(i);
    }
    // Locked slots always follow the open ones, so the first locked index equals contents.size();
    // the buying case below relies on that.
    for (int i = 0; i < locked; ++i) b.slots.push_back(AutoplayBoard::Slot{});
    b.hasBox = true;
    b.boxLockNumbers = {99};  // a lock no test board can feed unless it says so
    return b;
}

std::vector<int> keys(int kind, int n) {
    // Parentheses matter here: they give n copies of kind, while braces would build a two-element
    // list of n and kind.
    return std::vector<int>(static_cast<size_t>(n), kind);
}

// `a` is taken by value and extended, so b's keys end up on top of it in the bottom-first order of
// a slot.
std::vector<int> concat(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// In `expected`, the numbers are the source slot, the target slot and a count, which for moves and
// feeds is how many keys go; -1 stands where the choice names no slot.
struct ChoiceCase {
    std::string name;
    AutoplayBoard board;
    AutoplayChoice expected;
};

std::vector<ChoiceCase> choiceCases() {
    std::vector<ChoiceCase> cases;
    {
        // Slot 0 comes out of board() as completed. The 2s of slots 1 and 2 could still be joined,
        // and the merge has to win over that.
        AutoplayBoard b = board({keys(3, 10), keys(2, 4), keys(2, 3)});
        cases.push_back(
            {"a completed slot is merged before any move", b, {Kind::Merge, -1, -1, 1}});
    }
    {
        // Seven 3s plus the run of three make ten. The empty slot 2 could take the same run, but
        // only slot 0 is completed by it.
        AutoplayBoard b = board({keys(3, 7), {1, 3, 3, 3}, {}});
        cases.push_back({"the move that completes a slot", b, {Kind::Move, 1, 0, 3}});
    }
    {
        // Two 5s fit on slot 1 but leave both slots mixed; the single 5 of slot 1 onto slot 0
        // leaves slot 1 a single kind. Back and forth between these two would never end.
        AutoplayBoard b = board({{1, 1, 1, 5, 5, 5}, concat(keys(2, 7), {5})});
        cases.push_back({"no partial move between mixed slots", b, {Kind::Move, 1, 0, 1}});
    }
    {
        // Moving the two 2s leaves {1, 1} and {2, 2}, so both slots end with a single kind.
        AutoplayBoard b = board({{1, 1, 2, 2}, {}});
        cases.push_back({"a buried kind is dug out onto an empty slot", b, {Kind::Move, 0, 1, 2}});
    }
    {
        // Moving the three 2s would only give the same board with its slots swapped, so pressing
        // get-key must come first.
        AutoplayBoard b = board({keys(2, 3), {}, {}});
        b.getKeyInteractable = true;
        cases.push_back(
            {"a single-kind slot is not moved onto an empty one", b, {Kind::GetKey, -1, -1, 0}});
    }
    {
        AutoplayBoard b = board({keys(2, 3), {4}}, 2);
        b.dollars = 40;
        b.firstLockedPrice = 40;
        cases.push_back({"the first locked slot is bought with exactly its price",
                         b,
                         {Kind::BuySlot, 2, -1, 0}});
    }
    {
        AutoplayBoard b = board({keys(2, 3), {4}}, 2);
        b.dollars = 39;
        b.firstLockedPrice = 40;
        b.getKeyInteractable = true;
        cases.push_back({"one Dollar short buys nothing", b, {Kind::GetKey, -1, -1, 0}});
    }
    {
        // firstLockedPrice is left as board() made it, so even 1000 Dollars must not lead to a
        // purchase.
        AutoplayBoard b = board({keys(2, 3), {4}}, 2);
        b.dollars = 1000;
        b.getKeyInteractable = true;
        cases.push_back({"no price on the lock, no purchase", b, {Kind::GetKey, -1, -1, 0}});
    }
    {
        // Both slots could fill the two locks. Taking the 4s from slot 1 leaves it the single kind
        // {1}, and slot 0 keeps its three 4s together.
        AutoplayBoard b = board({keys(4, 3), {1, 4, 4}, {2}});
        b.boxLockKeys = {4, 4};
        b.boxLockNumbers = {5, 5};
        cases.push_back({"the box is fed from a mixed slot rather than a single-kind one",
                         b,
                         {Kind::Feed, 1, -1, 2}});
    }
    {
        // Slot 0 has one 4 on top and would fill one lock; slot 1 has three and fills all three.
        AutoplayBoard b = board({{1, 4}, {2, 4, 4, 4}, {3}});
        b.boxLockKeys = {4, 4, 4};
        b.boxLockNumbers = {5, 5, 5};
        cases.push_back({"the feed that fills the most locks", b, {Kind::Feed, 1, -1, 3}});
    }
    {
        AutoplayBoard b = board({keys(2, 3), {3}});
        b.getKeyInteractable = true;
        b.boxLockNumbers.clear();  // between two boxes
        b.shuffleShown = false;
        cases.push_back({"no get-key press while no box lock says what to deal", b, {}});
    }
    {
        // Each slot has one free place, but the kinds differ, so neither can take the other's
        // keys.
        AutoplayBoard b = board({keys(2, 9), keys(3, 9)});
        b.shuffleShown = true;
        cases.push_back(
            {"shuffle when the game offers nothing else", b, {Kind::Shuffle, -1, -1, 0}});
    }
    {
        AutoplayBoard b = board({keys(2, 3), {3}}, 1);
        cases.push_back({"locked slots take no keys; nothing to do", b, {}});
    }
    return cases;
}

TEST(SensibleMoveChooser, ChoosesLikeASensiblePlayer) {
    for (const ChoiceCase& c : choiceCases()) {
        SCOPED_TRACE(c.name);
        const AutoplayChoice got = SensibleMoveChooser::Choose(c.board);
        // Comparing the descriptions makes a failure print both choices in words.
        EXPECT_EQ(got.Describe(), c.expected.Describe());
    }
}

TEST(SensibleMoveChooser, ARefusedChoiceGivesWayToTheNextOne) {
    AutoplayBoard b = board({keys(3, 7), {1, 3, 3, 3}, {}});
    b.getKeyInteractable = true;
    const AutoplayChoice first = SensibleMoveChooser::Choose(b);
    ASSERT_EQ(first.kind, Kind::Move);
    // The predicate returns true for a choice to be passed over. The board still offers get-key
    // and the empty slot 2, so something other than None must come back.
    const AutoplayChoice next =
        SensibleMoveChooser::Choose(b, [&](const AutoplayChoice& c) { return c == first; });
    EXPECT_FALSE(next == first);
    EXPECT_NE(next.kind, Kind::None);
}

TEST(SensibleMoveChooser, MovesFollowTheGamesRule) {
    // A run of three 5s onto a slot with two free blanks: the top two go, one stays.
    AutoplayBoard b = board({{1, 5, 5, 5}, concat(keys(2, 7), {5})});
    ASSERT_TRUE(SensibleMoveChooser::CanMove(b, 0, 1));
    const AutoplayBoard after = SensibleMoveChooser::AfterMove(b, 0, 1);
    EXPECT_EQ(after.slots[0].keys, (std::vector<int>{1, 5}));
    EXPECT_EQ(after.slots[1].keys, concat(keys(2, 7), {5, 5, 5}));
    // After the move slot 1 holds ten keys. Its top 5 still matches the 5 on slot 0, so only the
    // lack of room refuses this.
    EXPECT_FALSE(SensibleMoveChooser::CanMove(after, 0, 1)) << "a full slot takes nothing";
    EXPECT_FALSE(SensibleMoveChooser::CanMove(b, 0, 0)) << "a slot onto itself is no move";
    EXPECT_FALSE(SensibleMoveChooser::CanMove(board({{1}, {2}}), 0, 1)) << "kinds must match";
}

// Moves alone never change which keys are on the board; if the player could go back and
// forth between boards it would never get keys or shuffle again. On any board the moves it
// chooses one after another must come to an end, each leaving the board better sorted.
TEST(SensibleMoveChooser, MovesOnAnyBoardComeToAnEnd) {
    // The fixed seed repeats the same boards on each run with the same standard library. All
    // trials draw from one generator, so a single trial cannot be replayed without those before
    // it.
    std::mt19937 random(7);
    for (int trial = 0; trial < 300; ++trial) {
        std::vector<std::vector<int>> contents(6);
        for (auto& slot : contents) {
            const int n = std::uniform_int_distribution<int>(0, 10)(random);
            for (int k = 0; k < n; ++k)
                slot.push_back(std::uniform_int_distribution<int>(0, 3)(random));
        }
        AutoplayBoard b = board(contents, 2);
        // board() marks a full single-kind slot as completed, and Choose would then answer with a
        // merge and end the trial before any move was tested.
        for (auto& s : b.slots) s.completed = false;  // merging is not what is tested here
        int steps = 0;
        for (;; ++steps) {
            // The bound turns an endless back-and-forth into a failure that names the trial,
            // instead of a test that hangs.
            ASSERT_LT(steps, 500) << "trial " << trial << " keeps moving";
            const AutoplayChoice c = SensibleMoveChooser::Choose(b);
            if (c.kind != Kind::Move) break;
            const AutoplayBoard after = SensibleMoveChooser::AfterMove(b, c.from, c.to);
            const bool completes =
                after.slots[static_cast<size_t>(c.to)].keys.size() == 10 && after.IsPure(c.to);
            // A move that completes a slot is exempt from the comparison; any other must measure
            // strictly better than the board before it, which is what keeps an earlier board from
            // returning.
            ASSERT_TRUE(completes || SensibleMoveChooser::Measure(after).BetterThan(
                                         SensibleMoveChooser::Measure(b)))
                << "trial " << trial << ": " << c.Describe() << " sorts nothing";
            b = after;
            if (completes) break;  // the merge comes next and changes the keys
        }
    }
}

TEST(AutoplayBoard, ReadsTheGameSection) {
    const nlohmann::json game = {
        {"slots",
         {{{"unlocked", true},
           {"available", true},
           {"completed", false},
           {"keys", {0, 0, 1}},
           {"selected", 1}},
          {{"unlocked", false},
           {"available", true},
           {"completed", false},
           {"keys", nlohmann::json::array()},
           {"selected", 0}}}},
        {"balances", {{"Dollar", 42.0}, {"Gem", 5.0}}},
        {"getKeyPrice", "15"},
        {"getKeyInteractable", true},
        {"shuffleShown", false},
        {"box", {{"predefined", true}, {"money", 25}, {"locks", {2, 7, 2}}, {"rewardsLeft", 1}}},
        {"unlockedKeyNumber", 3},
        {"minSpawnableKeyIndex", 0},
        {"predefinedBoxIndex", 1},
        {"algorithmBoxCount", 0}};
    // Number n is key index n - 1, and no key carries 7.
    auto indexOf = [](int number) -> std::optional<int> {
        // Lock number 7 gets no key index, to exercise a lock that nothing on the board can open.
        if (number == 7) return std::nullopt;
        return number - 1;
    };
    const std::optional<AutoplayBoard> b = AutoplayBoard::FromGameSection(game, indexOf);
    ASSERT_TRUE(b);
    ASSERT_EQ(b->slots.size(), 2u);
    EXPECT_EQ(b->slots[0].keys, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(b->slots[0].selected, 1);
    EXPECT_FALSE(b->slots[1].unlocked);
    EXPECT_EQ(b->FirstLockedSlot(), 1);
    EXPECT_FLOAT_EQ(b->dollars, 42.f);
    EXPECT_TRUE(b->getKeyInteractable);
    EXPECT_TRUE(b->hasBox);
    EXPECT_EQ(b->boxLockNumbers, (std::vector<int>{2, 7, 2}));
    // Numbers 2, 7, 2 become key indices 1 and 1: boxLockNumbers keeps all three locks, while
    // boxLockKeys drops the 7 and so can be shorter.
    EXPECT_EQ(b->boxLockKeys, (std::vector<int>{1, 1})) << "a lock no key can open is left out";
    EXPECT_EQ(b->predefinedBoxIndex, 1);
    EXPECT_TRUE(b->AtRest());
    // Slot 0 is {0, 0, 1} from the bottom, so its top run is the lone 1, not the pair of 0s.
    EXPECT_EQ(b->TopRunLength(0), 1);

    EXPECT_FALSE(AutoplayBoard::FromGameSection(nlohmann::json::object(), indexOf))
        << "no board yet";
    // A null box still yields a board, only with hasBox false, unlike the empty section above,
    // which yields none.
    nlohmann::json noBox = game;
    noBox["box"] = nullptr;
    EXPECT_FALSE(AutoplayBoard::FromGameSection(noBox, indexOf)->hasBox);
}

}  // namespace
