/*
 * Checks the JSON state that StateDump builds from a live scene: the object tree, the log and the
 * named sections. TestHost runs buildTree, and the tests reach the dump through the host. The flag
 * given to build decides whether the log lines are used up (true) or only looked at (false).
 * StatePath::find follows a dotted path into the result and gives null when nothing is there.
 * Sections are registered in platform::stateSections() and called again for each build.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "frontend/headless/StateDump.h"
#include "frontend/headless/StatePath.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/StateSections.h"
#include "support/TestHost.h"

namespace {

// Its describe text is what the dump shows as the component's info.
class Described : public platform::Cloneable<Described> {
  public:
    std::string describe() const override { return "keys=3"; }
};

void buildTree() {
    auto board = platform::scenes().createObject("Board");
    board->setPosition({1.0f, 2.0f, 0.1f});
    auto slot = platform::scenes().createObject("Slot 0");
    slot->setParent(board.get(), false);
    // A local position, so the slot's world x is the board's 1.0 plus 0.5, the 1.5 expected below.
    slot->setLocalPosition({0.5f, 0.0f, 0.0f});
    slot->addComponent<Described>().setEnabled(false);
    auto hidden = platform::scenes().createObject("Hidden");
    hidden->setActive(false);
}

class StateDumpTest : public testing::Test {
  protected:
    kktest::TestHost app{buildTree};
    StateDump& dump() { return app.host().stateDump(); }
};

TEST_F(StateDumpTest, SceneTreeHasNamesActiveFlagsWorldPositionsAndComponents) {
    nlohmann::json s = dump().build(false);
    EXPECT_EQ(s["scene"], (nlohmann::json{{"buildIndex", 0}, {"name", "Test"}}));
    // Followed without a null check, so a missing path would crash here instead of failing an
    // expectation. The space in "Slot 0" is fine, as dots separate the steps.
    const nlohmann::json& slot = *StatePath::find(s, "objects.Board.children.Slot 0");
    // The float 0.1 widens to about 0.1000000015 as a double; only the rounding makes it equal to
    // 0.1 here.
    EXPECT_EQ(slot["position"], nlohmann::json({1.5, 2.0, 0.1}))
        << "world position, tidied to 1e-4";
    EXPECT_EQ(slot["active"], true);
    ASSERT_EQ(slot["components"].size(), 1u);
    EXPECT_EQ(slot["components"][0]["info"], "keys=3");
    EXPECT_EQ(slot["components"][0]["enabled"], false);
    EXPECT_NE(slot["components"][0]["type"].get<std::string>().find("Described"),
              std::string::npos);
    EXPECT_EQ(*StatePath::find(s, "objects.Hidden.active"), false)
        << "inactive objects are dumped too";
    EXPECT_EQ(s["seed"], app.host().options().seed);
}

TEST_F(StateDumpTest, LogHoldsTheLinesSinceTheLastDump) {
    platform::log("first");
    platform::logError("second");
    // Taken before the consuming dump: had it used up the lines, the next one would lack them.
    nlohmann::json look = dump().build(false);
    nlohmann::json first = dump().build(true);
    EXPECT_EQ(look["log"], first["log"]) << "looking does not consume";
    // At least two, since the host may log lines of its own; only the last is compared exactly.
    ASSERT_GE(first["log"].size(), 2u);
    EXPECT_EQ(first["log"].back(), (nlohmann::json{{"level", "error"}, {"text", "second"}}));
    platform::logWarning("third");
    nlohmann::json second = dump().build(true);
    EXPECT_EQ(second["log"], nlohmann::json::array({{{"level", "warning"}, {"text", "third"}}}));
    EXPECT_TRUE(dump().build(true)["log"].empty());
}

TEST_F(StateDumpTest, SectionsAreCollectedLiveAndAFailingOneStaysInItsPlace) {
    int dollars = 5;
    // The section captures dollars by reference and reads it at build time, so the later 20 is
    // seen. It must be removed before dollars goes out of scope.
    ASSERT_TRUE(platform::stateSections().add("game", [&] {
        return nlohmann::json{{"balances", {{"Dollar", dollars}}}};
    }));
    // The return type is spelled out because a body that only throws would be deduced as void. The
    // exception's text becomes the section's value, and the rest of the dump survives.
    ASSERT_TRUE(platform::stateSections().add(
        "broken", []() -> nlohmann::json { throw std::runtime_error("no grid"); }));
    dollars = 20;
    nlohmann::json s = dump().build(false);
    EXPECT_EQ(*StatePath::find(s, "game.balances.Dollar"), 20);
    EXPECT_EQ(s["broken"], (nlohmann::json{{"error", "no grid"}}));
    EXPECT_TRUE(s.contains("objects"));
    platform::stateSections().remove("game");
    EXPECT_FALSE(dump().build(false).contains("game"));
}

TEST_F(StateDumpTest, SectionNamesThatAreNotPlainWordsOrBelongToTheDumpAreRefused) {
    // The first four are keys the dump fills itself; a dot would be read as a step in a path.
    for (const char* name : {"objects", "log", "frame", "seed", "", "a.b", "with space"})
        EXPECT_FALSE(platform::stateSections().add(name, [] { return nlohmann::json(1); })) << name;
    // Only the host's own sections of what the services were sent.
    EXPECT_EQ(platform::stateSections().names(), (std::vector<std::string>{"analytics", "save"}));
    EXPECT_TRUE(platform::stateSections().add("board-2", [] { return nlohmann::json(1); }));
}

TEST_F(StateDumpTest, DestroyedObjectsLeaveTheDumpAtTheEndOfTheFrame) {
    platform::scenes().destroy(*platform::scenes().findObject("Board"));
    // The JSON is a temporary, so the pointer may only be compared with null here, not kept or
    // followed.
    EXPECT_NE(StatePath::find(dump().build(false), "objects.Board"), nullptr)
        << "still there this frame";
    app.host().frame();
    EXPECT_EQ(StatePath::find(dump().build(false), "objects.Board"), nullptr);
}

}  // namespace
