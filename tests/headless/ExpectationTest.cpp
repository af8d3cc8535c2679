/*
 * Checks how a script's expect command is judged: a path picks a value out of the game state, and
 * an operator compares it with the expected one. The parameterized test sends operator and value
 * through ScriptParser first, so they are read just as they would be from a script line. The tests
 * share one constant JSON state. StatePath is also tested alone, since it decides whether there is
 * a value to compare at all.
 */
#include <gtest/gtest.h>

#include <string>

#include "frontend/headless/Expectation.h"
#include "frontend/headless/ScriptParser.h"
#include "frontend/headless/StatePath.h"

namespace {

// Built once and returned by reference. StatePath::find returns pointers into this object, and one
// test compares such a pointer with &state(), so a fresh copy per call would break it.
const nlohmann::json& state() {
    static const nlohmann::json s = nlohmann::json::parse(R"({
        "frame": 120,
        "game": {
            "balances": {"Dollar": 15.000000954, "Gem": 0},
            "title": "Keys and slots",
            "slots": [{"name": "Slot 0", "keys": [1, 1, 2]}, {"name": "Slot 1", "keys": []}],
            "tutorial": false
        },
        "objects": [{"name": "Board", "active": true, "children": [{"name": "Slot 3", "active": false}]}],
        "log": [{"level": "log", "text": "Key slot unlocked 3"}, {"level": "warning", "text": "COMBO x2"}]
    })");
    return s;
}

struct Case {
    const char* path;
    const char* op;
    const char* value;
    // False both for a comparison that does not hold and for one that cannot be made.
    bool passes;
};

class ExpectationOps : public testing::TestWithParam<Case> {};

TEST_P(ExpectationOps, ComparesTheValueAtThePath) {
    const Case& c = GetParam();
    auto op = ScriptParser::opFromText(c.op);
    // Stops here on an unknown operator, because op is dereferenced below.
    ASSERT_TRUE(op);
    ExpectationResult r =
        Expectation::check(state(), c.path, *op, ScriptParser::valueFromText(c.value));
    EXPECT_EQ(r.passed, c.passes) << c.path << " " << c.op << " " << c.value << " (actual "
                                  << r.actual << ")";
}

// Dollar is stored as 15.000000954 but counts as equal to 15, so != and > fail while >= holds;
// 15.1 is far enough away to differ. What contains means depends on the value: part of a text, an
// element of a list, a key of an object, or, for the log, part of a line's text. A missing path
// fails even with !=, so game.balances.Euro != 1 does not pass merely because there is no Euro.
INSTANTIATE_TEST_SUITE_P(
    Table, ExpectationOps,
    testing::Values(
        // Numbers compare as numbers, a float's noise aside.
        Case{"game.balances.Dollar", "==", "15", true},
        Case{"game.balances.Dollar", "!=", "15", false},
        Case{"game.balances.Dollar", "==", "15.1", false},
        Case{"game.balances.Dollar", ">=", "15", true},
        Case{"game.balances.Dollar", ">", "15", false},
        Case{"game.balances.Dollar", "<", "16", true},
        Case{"game.balances.Dollar", "<=", "14", false},
        Case{"game.balances.Gem", "==", "0.0", true}, Case{"frame", ">", "119", true},
        // Texts, flags, lists.
        Case{"game.title", "==", "\"Keys and slots\"", true},
        Case{"game.title", "==", "Keys and slots", true},
        Case{"game.title", "contains", "and", true}, Case{"game.title", "contains", "locks", false},
        Case{"game.title", "<", "\"Z\"", true}, Case{"game.tutorial", "==", "false", true},
        Case{"game.tutorial", "!=", "true", true}, Case{"game.slots.0.keys", "contains", "2", true},
        Case{"game.slots.0.keys", "contains", "3", false},
        Case{"game.slots.0.keys", "==", "[1,1,2]", true},
        Case{"game.slots.1.keys", "==", "[]", true}, Case{"game.balances", "contains", "Gem", true},
        // Elements of lists by name, as the scene tree is reached.
        Case{"game.slots.Slot 1.keys", "==", "[]", true},
        Case{"objects.Board.children.Slot 3.active", "==", "false", true},
        // The log: any line containing the text.
        Case{"log", "contains", "slot unlocked", true}, Case{"log", "contains", "COMBO x2", true},
        Case{"log", "contains", "COMBO x3", false},
        // Values that cannot be ordered, and paths with no value, never pass.
        Case{"game.title", ">", "3", false}, Case{"game.tutorial", ">=", "0", false},
        Case{"game.balances.Euro", "!=", "1", false}, Case{"game.slots.7.keys", "==", "[]", false},
        Case{"game.slots.0.keys.x", "==", "1", false}, Case{"game..title", "==", "x", false},
        Case{"frame", "contains", "1", false}));

TEST(Expectation, FailureCarriesTheActualValueOrWhyThereIsNone) {
    // 0 > 5 is false, and actual holds the value that was found, as text for the failure message.
    ExpectationResult r = Expectation::check(state(), "game.balances.Gem", CompareOp::Greater, 5);
    EXPECT_FALSE(r.passed);
    EXPECT_EQ(r.actual, "0");
    r = Expectation::check(state(), "game.nothing", CompareOp::Equal, 5);
    // With no value to show, actual explains which path led nowhere.
    EXPECT_NE(r.actual.find("no value at game.nothing"), std::string::npos);
}

TEST(StatePath, NumbersIndexListsAndOtherWordsMatchNames) {
    EXPECT_EQ(*StatePath::find(state(), "game.slots.1.name"), "Slot 1");
    // A name may contain spaces, as only dots separate the steps: Slot 0, then keys, then index 2,
    // which is the third element.
    EXPECT_EQ(*StatePath::find(state(), "game.slots.Slot 0.keys.2"), 2);
    // The empty path is the whole state, the very same object and not a copy.
    EXPECT_EQ(StatePath::find(state(), ""), &state());
    // There are two slots, so the last valid index is 1. A path that finds nothing gives null, as
    // do the trailing dot and the negative index below.
    EXPECT_EQ(StatePath::find(state(), "game.slots.2"), nullptr);
    EXPECT_EQ(StatePath::find(state(), "game."), nullptr);
    EXPECT_EQ(StatePath::find(state(), "game.slots.-1"), nullptr);
}

}  // namespace
