/*
 * Checks that the JSON content for effects, sounds and panels is accepted as shipped and refused
 * once a single edit makes it wrong. One table of damages drives two tests: each row edits a
 * freshly parsed source file and holds a part of the error text it must cause. The first of them
 * hands the edited JSON straight to the matching reader and inspects the exception. The second
 * writes it into a temporary content folder and starts the game on that, so the same text must
 * also reach the log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/EngineLog.h"
#include "flow/PanelsContent.h"
#include "foundation/ContentFile.h"
#include "game/GameScenes.h"
#include "presentation/AudioClipList.h"
#include "presentation/EffectsCatalogue.h"
#include "support/GameHarness.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace {

using nlohmann::json;

// Parses from disk on each call, so one row's damage cannot leak into the next. A file that cannot
// be opened makes the parse throw, which fails the test.
json readContent(const std::string& name) {
    std::ifstream in(std::filesystem::path(KK_SOURCE_CONTENT_DIR) / (name + ".json"));
    return json::parse(in);
}

// `file` has no extension: the readers of this table append ".json" themselves.
struct Damage {
    const char* file;
    const char* what;
    // Edits the document in place. The non-const operator[] adds a missing key as null instead of
    // failing, so the paths used must match the shipped files.
    std::function<void(json&)> damage;
    const char* message;  // part of the error
};

// The rows lean on the shipped order of entries: copying the name of actions[0] into actions[1] is
// reported as "Lift" only while "Lift" comes first.
const Damage kDamages[] = {
    {"effects", "a played kind is missing",
     [](json& j) {
         auto& list = j["particles"];
         for (auto it = list.begin(); it != list.end(); ++it)
             if ((*it)["particleType"] == "Combo") {
                 // Erasing invalidates the iterator, so the loop has to end here.
                 list.erase(it);
                 break;
             }
     },
     "effects.json: particles: has no entry for the effect kind Combo"},
    {"effects", "an unknown kind", [](json& j) { j["particles"][0]["particleType"] = "Sparkle"; },
     "particles[0].particleType"},
    {"effects", "a burst without particles",
     [](json& j) { j["particles"][0]["burst"]["burstCount"] = 0; },
     "particles[0].burst.burstCount"},
    {"sounds", "a key that does not exist",
     [](json& j) { j["allSounds"][0]["keyCode"] = "Alpha42"; },
     "sounds.json: allSounds[0].keyCode"},
    {"sounds", "a volume above 1", [](json& j) { j["allSounds"][1]["volume"] = 3; },
     "allSounds[1].volume"},
    {"sounds", "an action the game never plays",
     [](json& j) { j["actions"][0]["action"] = "Jump"; },
     "sounds.json: actions[0].action: \"Jump\" is not an action the game plays"},
    {"sounds", "an action given two sounds",
     [](json& j) { j["actions"][1]["action"] = j["actions"][0]["action"]; },
     "actions[1].action: \"Lift\" has a sound already"},
    {"sounds", "a voice cap beyond the mixer", [](json& j) { j["actions"][0]["maxVoices"] = 99; },
     "actions[0].maxVoices"},
    {"sounds", "music without a clip", [](json& j) { j["music"]["audioClip"] = "song"; },
     "music.audioClip"},
    {"panels", "an anchor off the screen",
     [](json& j) {
         j["gamePanel"]["mergeButton"]["anchor"] = {0.5, 2};
     },
     "panels.json: gamePanel.mergeButton.anchor"},
    {"panels", "a missing prefix", [](json& j) { j["moneyPanel"].erase("softCurrencyPrefix"); },
     "moneyPanel.softCurrencyPrefix"},
};

// Any name other than effects or sounds goes to the panels reader, so a further content file needs
// its own branch.
void read(const std::string& file, const json& root) {
    const Kestrune::Core::ContentFile f(file + ".json", root);
    if (file == "effects")
        EffectsCatalogue::Read(f.root(), glm::quat(1, 0, 0, 0));
    else if (file == "sounds")
        AudioClipList::Read(f.root());
    else
        PanelsContent::Read(f.root());
}

TEST(PresentationContent, TheShippedFilesAreAccepted) {
    kktest::TestEngine app;
    EXPECT_NO_THROW(EffectsCatalogue::Load(glm::quat(1, 0, 0, 0)));
    EXPECT_NO_THROW(AudioClipList::Load());
    EXPECT_NO_THROW(PanelsContent::Load());
}

TEST(PresentationContent, WrongFilesAreRefusedNamingFileAndField) {
    for (const Damage& d : kDamages) {
        SCOPED_TRACE(d.what);
        kktest::TestEngine app;
        json j = readContent(d.file);
        d.damage(j);
        try {
            read(d.file, j);
            // Reached only when the reader did not throw. An exception of another type is not
            // caught below and ends the whole test.
            ADD_FAILURE() << "accepted";
        } catch (const Kestrune::Core::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(d.message), std::string::npos) << e.what();
        }
    }
}

// The real game on a copy of the content folder with one file damaged: the game scene is not
// built, the message names the file and field, the start ends with its own exit status, and
// nothing crashes.
TEST(PresentationContent, AWrongFileStopsTheGameSceneWithItsMessage) {
    for (const Damage& d : kDamages) {
        SCOPED_TRACE(d.what);
        // Declared before the harness, so the folder is deleted only after the game using it is
        // gone.
        kktest::TempDir content;
        std::filesystem::copy(KK_SOURCE_CONTENT_DIR, content.path(),
                              std::filesystem::copy_options::recursive);
        json j = readContent(d.file);
        d.damage(j);
        // Overwrites the copy, never the source, and must happen before the harness below starts
        // the game.
        kktest::writeFile(content / (std::string(d.file) + ".json"), j.dump(2));

        kktest::GameHarness::Options options;
        options.contentDir = content.path();
        kktest::GameHarness game(options);
        game.seconds(0.5);
        EXPECT_TRUE(game.game().is_null());  // no board, no section
        EXPECT_TRUE(game.engine().local().log().contains(platform::LogLevel::Error,
                                                         "The game scene cannot be built"));
        EXPECT_TRUE(game.engine().local().log().contains(platform::LogLevel::Error, d.message));
        EXPECT_TRUE(game.engine().quitRequested());
        EXPECT_EQ(game.engine().exitCode(), kExitContentError);
    }
}

}  // namespace
