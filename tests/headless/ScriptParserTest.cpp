/*
 * Checks how script text becomes a list of commands, and how mistakes in it are reported. Parsing
 * is all or nothing: a good script gives its commands, each with the line it came from, while a
 * bad one gives an error with file and line and no commands. Most tests parse strings directly,
 * with the file name passed in only for messages; the last one reads real files. Error messages
 * are tested as closely as commands, because they quote text from the script and must remain short
 * and printable.
 */
#include <gtest/gtest.h>

#include <string>

#include "frontend/headless/ScriptParser.h"
#include "support/TempDir.h"

namespace {

using Kind = ScriptCommand::Kind;

TEST(ScriptParser, ReadsEveryCommandWithItsArgumentsAndLine) {
    const std::string text =
        "# a comment\n"
        "\n"
        "frames 12\n"
        "wait 0.5\n"
        "tap Key Slot (3)\n"
        "tap-at 270 100.5\n"
        "click \" Merge Button \"\n"
        "key F5\n"
        "pause\n"
        "resume\n"
        "dump out/state.json\n"
        "expect game.balances.Dollar >= 15\n"
        "expect log contains Key slot unlocked\n"
        "quit\r\n";
    ParsedScript s = ScriptParser::parse(text, "t.kks");
    ASSERT_TRUE(s.ok()) << s.error;
    ASSERT_EQ(s.commands.size(), 12u);
    EXPECT_EQ(s.commands[0].kind, Kind::Frames);
    EXPECT_EQ(s.commands[0].frames, 12);
    EXPECT_EQ(s.commands[0].line, 3);
    EXPECT_DOUBLE_EQ(s.commands[1].seconds, 0.5);
    EXPECT_EQ(s.commands[2].name, "Key Slot (3)");
    EXPECT_EQ(s.commands[3].point, glm::vec2(270.0f, 100.5f));
    EXPECT_EQ(s.commands[4].name, " Merge Button ");
    EXPECT_EQ(s.commands[5].kind, Kind::Key);
    EXPECT_EQ(s.commands[6].kind, Kind::Pause);
    EXPECT_EQ(s.commands[7].kind, Kind::Resume);
    EXPECT_EQ(s.commands[8].name, "out/state.json");
    EXPECT_EQ(s.commands[9].path, "game.balances.Dollar");
    EXPECT_EQ(s.commands[9].op, CompareOp::GreaterEqual);
    // Read as a number. The value of the next expect is not valid JSON and so is kept as plain
    // text.
    EXPECT_EQ(s.commands[9].value, 15);
    EXPECT_EQ(s.commands[10].value, "Key slot unlocked");
    EXPECT_EQ(s.commands[11].kind, Kind::Quit);
    EXPECT_EQ(s.commands[11].line, 14);
}

struct BadLine {
    const char* script;
    // Counted from 1, with blank and comment lines included.
    int line;
    const char* fragment;
};

class ScriptParserBadLine : public testing::TestWithParam<BadLine> {};

TEST_P(ScriptParserBadLine, StopsWithTheLineNumberAndNoCommands) {
    const BadLine& c = GetParam();
    ParsedScript s = ScriptParser::parse(c.script, "bad.kks");
    EXPECT_FALSE(s.ok());
    // Good lines ahead of the bad one are dropped too, so a caller cannot run half a script by
    // accident.
    EXPECT_TRUE(s.commands.empty());
    EXPECT_NE(s.error.find("bad.kks:" + std::to_string(c.line) + ":"), std::string::npos)
        << s.error;
    EXPECT_NE(s.error.find(c.fragment), std::string::npos) << s.error;
}

// Commands are case-sensitive, so Frames is unknown. Byte positions count from 1 within the line,
// not within the script: in the expect row, the text up to and including the opening quote takes
// 20 bytes, so the first bad byte is number 21, although another line comes before it. In the tap
// row, \xc3 begins a two-byte character that the end of the line cuts off, and it is byte 8. nan
// and inf are refused for wait and slide even though they can be read as floating-point numbers.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptParserBadLine,
    testing::Values(
        BadLine{"frames 1\n# note\nfly away\n", 3, "unknown command 'fly'"},
        BadLine{"frames ten\n", 1, "whole number"}, BadLine{"frames -2\n", 1, "from 0 to"},
        BadLine{"frames 1.5\n", 1, "whole number"}, BadLine{"wait -1\n", 1, "seconds"},
        BadLine{"wait nan\n", 1, "seconds"}, BadLine{"wait\n", 1, "seconds"},
        BadLine{"tap\n", 1, "needs an object name"}, BadLine{"tap-at 10\n", 1, "two numbers"},
        BadLine{"tap-at x 10\n", 1, "two numbers"}, BadLine{"click\n", 1, "needs the name"},
        BadLine{"key Hyper\n", 1, "unknown key 'Hyper'"}, BadLine{"key\n", 1, "key name"},
        BadLine{"\n\npause now\n", 3, "takes no arguments"},
        BadLine{"quit 1\n", 1, "takes no arguments"}, BadLine{"dump\n", 1, "file name"},
        BadLine{"expect a.b ~= 3\n", 1, "unknown comparison '~='"},
        BadLine{"expect a.b ==\n", 1, "PATH OP VALUE"}, BadLine{"expect\n", 1, "PATH OP VALUE"},
        BadLine{"Frames 3\n", 1, "unknown command 'Frames'"},
        // Beyond the documented bounds: refused when read, never wrapped or rounded.
        BadLine{"frames 99999999999999999999\n", 1, "from 0 to 1000000000"},
        BadLine{"frames 1000000001\n", 1, "from 0 to 1000000000"},
        BadLine{"wait 1e300\n", 1, "from 0 to 10000000"},
        BadLine{"wait 10000001\n", 1, "from 0 to 10000000"},
        BadLine{"tap-at 1e300 1e300\n", 1, "each from 0 to 16384"},
        BadLine{"tap-at -1 5\n", 1, "each from 0 to 16384"},
        BadLine{"frames 1\nexpect game.box == \"\xff\xfe\"\n", 2, "byte 21 is not UTF-8 text"},
        BadLine{"tap Key\xc3\n", 1, "byte 8 is not UTF-8 text"},
        BadLine{"frames 1\ntype MoneyInputField\n", 2,
                "'type' needs the name of an input field and a text"},
        BadLine{"type\n", 1, "'type' needs"}, BadLine{"type \"Open 250\n", 1, "'type' needs"},
        BadLine{"type Field \"250\n", 1, "quotes at both ends"},
        BadLine{"slide GameSpeedSlider\n", 1, "'slide' needs the name of a slider and a number"},
        BadLine{"slide GameSpeedSlider fast\n", 1, "'slide' needs"},
        BadLine{"slide GameSpeedSlider nan\n", 1, "'slide' needs"},
        BadLine{"slide GameSpeedSlider inf\n", 1, "'slide' needs"},
        BadLine{"slide\n", 1, "'slide' needs"}));

TEST(ScriptParser, AMessageQuotesAtMostAFewHundredBytesOfTheLine) {
    // Appended, not added up: GCC 12 takes "literal" + a long string for an overflow.
    std::string huge = "fly ";
    huge.append(5'000'000, 'x').append("\n");
    ParsedScript s = ScriptParser::parse(huge, "big.kks");
    ASSERT_FALSE(s.ok());
    EXPECT_NE(s.error.find("big.kks:1: unknown command 'fly'"), std::string::npos);
    // The line is about five million bytes long, so the message can hold only its beginning plus a
    // count of what was left out.
    EXPECT_LT(s.error.size(), 400u) << s.error.substr(0, 400);
    EXPECT_NE(s.error.find("more bytes)"), std::string::npos);
}

// A hostile file's escape sequences reach the terminal as text, never as escapes.
TEST(ScriptParser, AMessageShowsControlCharactersAsEscapes) {
    // Covers control characters in a word that is not a command, in the argument of a known
    // command, and after an unknown one, as these lead to different messages.
    for (const char* line : {"bogus \x1b]0;title\x07 x\n", "frames \x1b[2J\n", "fly A\x7f\x01\n"}) {
        ParsedScript s = ScriptParser::parse(line, "ctl.kks");
        ASSERT_FALSE(s.ok()) << line;
        for (char c : {'\x1b', '\x07', '\x7f', '\x01'})
            EXPECT_EQ(s.error.find(c), std::string::npos) << s.error;
        // The backslash is doubled, so this looks for the two visible characters \x in the
        // message.
        EXPECT_NE(s.error.find("\\x"), std::string::npos) << s.error;
    }
    // Written out, a line of control characters grows fourfold; the message still quotes a
    // couple of hundred bytes of it, not the whole line.
    ParsedScript s = ScriptParser::parse("bogus " + std::string(300, '\x01') + "\n", "ctl.kks");
    ASSERT_FALSE(s.ok());
    // 300 bytes written as four characters each make 1200. Cutting the line to 200 bytes before
    // escaping would still give 800, so the limit has to apply to the escaped text.
    EXPECT_LT(s.error.size(), 400u) << s.error;
    EXPECT_NE(s.error.find("more bytes"), std::string::npos) << s.error;
}

TEST(ScriptParser, TheLargestBoundsAreTaken) {
    // The highest accepted values, next to those refused in the table above. The tap also takes 0,
    // the lower bound, for its second coordinate.
    ParsedScript s =
        ScriptParser::parse("frames 1000000000\nwait 10000000\ntap-at 16384 0\n", "b.kks");
    ASSERT_TRUE(s.ok()) << s.error;
    EXPECT_EQ(s.commands[0].frames, 1000000000);
}

TEST(ScriptParser, TypeAndSlideTakeANameAndTheirArgument) {
    // These commands have a second argument, so a name with spaces needs quotes here, unlike the
    // name after tap. Quoted text keeps its outer spaces, and a pair of quotes with nothing
    // between them is a valid empty text, whereas leaving the text out is an error.
    const std::string text =
        "type MoneyInputField 250\n"
        "type \"Level Field\" \"  two words \"\n"
        "type MoneyInputField \"\"\n"
        "slide GameSpeedSlider 2.5\n"
        "slide \"Cam Slider\" -1e-1\n";
    ParsedScript s = ScriptParser::parse(text, "t.kks");
    ASSERT_TRUE(s.ok()) << s.error;
    ASSERT_EQ(s.commands.size(), 5u);
    EXPECT_EQ(s.commands[0].kind, Kind::Type);
    EXPECT_EQ(s.commands[0].name, "MoneyInputField");
    EXPECT_EQ(s.commands[0].typed, "250");
    EXPECT_EQ(s.commands[1].name, "Level Field");
    EXPECT_EQ(s.commands[1].typed, "  two words ");
    EXPECT_EQ(s.commands[2].typed, "");
    EXPECT_EQ(s.commands[3].kind, Kind::Slide);
    EXPECT_DOUBLE_EQ(s.commands[3].sliderValue, 2.5);
    EXPECT_EQ(s.commands[4].name, "Cam Slider");
    // Slider values may be negative and use an exponent: -1e-1 is -0.1.
    EXPECT_DOUBLE_EQ(s.commands[4].sliderValue, -0.1);
}

TEST(ScriptParser, ValueIsJsonWhenItReadsAsJsonElseTheBareText) {
    EXPECT_EQ(ScriptParser::valueFromText("15"), 15);
    EXPECT_EQ(ScriptParser::valueFromText("-2.5"), -2.5);
    EXPECT_EQ(ScriptParser::valueFromText("true"), true);
    // The quotes belong to the JSON string and are not part of the value; the spaces inside them
    // are.
    EXPECT_EQ(ScriptParser::valueFromText("\"with  spaces \""), "with  spaces ");
    EXPECT_EQ(ScriptParser::valueFromText("[1, 2]"), nlohmann::json({1, 2}));
    EXPECT_EQ(ScriptParser::valueFromText("COMBO x2"), "COMBO x2");
    // Broken JSON is not an error but falls back to the text as written, so a mistyped list or
    // object is compared as text.
    EXPECT_EQ(ScriptParser::valueFromText("{broken"), "{broken");
}

TEST(ScriptParser, MissingOrUnreadableFileIsAnErrorNamingIt) {
    kktest::TempDir dir;
    ParsedScript missing = ScriptParser::parseFile(dir / "nope.kks");
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.error.find("nope.kks"), std::string::npos);
    // The path exists but is a folder, so the message differs from that for a missing file.
    ParsedScript folder = ScriptParser::parseFile(dir.path());
    EXPECT_FALSE(folder.ok());
    EXPECT_NE(folder.error.find("not a regular file"), std::string::npos);

    // The file can be read, but its second line is no command; the message names the file and line
    // just as it does for text parsed directly.
    kktest::writeFile(dir / "ok.kks", "frames 1\nbogus\n");
    ParsedScript bad = ScriptParser::parseFile(dir / "ok.kks");
    EXPECT_NE(bad.error.find("ok.kks:2:"), std::string::npos) << bad.error;
}

}  // namespace
