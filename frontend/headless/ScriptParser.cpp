/*
 * Turns script text into a list of commands, or into one error that names the source and the line.
 * parse walks the text and hands each trimmed line to parseLine, which picks the command by its
 * first word, checks the arguments and throws LineError when they do not fit. parse catches that,
 * drops what it has gathered and returns. parseFile adds reading from disk and ends in the same
 * parse. Ranges, key names and operators are checked here, before any command runs, and the runner
 * relies on it.
 */
#include "frontend/headless/ScriptParser.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/Utf8.h"
#include "frontend/headless/RunBounds.h"
#include "platform/Input.h"

namespace {

// The result is a view into the caller's text, so that text must outlive it. A blank string gives
// an empty view.
std::string_view trim(std::string_view s) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Splits off the first word; `rest` keeps everything after it, trimmed.
std::string_view firstWord(std::string_view s, std::string_view& rest) {
    // Trimming first keeps leading blanks from producing an empty word: "tap  Big Box " gives
    // "tap" and leaves "Big Box" in `rest`.
    s = trim(s);
    size_t end = s.find_first_of(" \t");
    if (end == std::string_view::npos) {
        rest = {};
        return s;
    }
    rest = trim(s.substr(end));
    return s.substr(0, end);
}

// A name may be written in double quotes to keep leading or trailing spaces.
std::string unquote(std::string_view s) {
    // The size check matters for a lone quote character, which is both front and back; it is kept
    // as it is.
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"')
        return std::string(s.substr(1, s.size() - 2));
    return std::string(s);
}

std::optional<long long> parseWholeNumber(std::string_view s) {
    long long v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first character it cannot use, so comparing `end` refuses "12x" and
    // "1.5". Empty text and values too large for long long come back through `ec`.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<double> parseNumber(std::string_view s) {
    // strtod converts nothing from empty text and leaves `end` at the start, which is also the
    // end; without this test a missing number would read as 0.
    if (s.empty()) return std::nullopt;
    // strtod needs a terminating zero, which a string_view does not promise.
    std::string text(s);
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it, so an old value would look like a
    // failure.
    errno = 0;
    double v = std::strtod(text.c_str(), &end);
    // strtod accepts "inf" and "nan"; isfinite keeps them out, so the range checks in parseLine
    // compare real numbers.
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Splits off a name that may be written in double quotes (then it may hold spaces); `rest`
// keeps what follows, trimmed. nullopt for an opening quote without its closing one.
std::optional<std::string> nameWord(std::string_view s, std::string_view& rest) {
    s = trim(s);
    if (!s.empty() && s.front() == '"') {
        const size_t close = s.find('"', 1);
        if (close == std::string_view::npos) return std::nullopt;
        rest = trim(s.substr(close + 1));
        // `close` is an index, with the opening quote at 0, so the name is close - 1 characters
        // long. A pair of quotes with nothing between gives an empty name, which the callers
        // refuse.
        return std::string(s.substr(1, close - 1));
    }
    return std::string(firstWord(s, rest));
}

// Thrown by parseLine with the bare message; parse adds the source, the line number and the line
// itself.
struct LineError {
    std::string what;
};

// A piece of the line as a message quotes it.
std::string quote(std::string_view s) {
    std::string out = "'";
    out += engine::Utf8::excerpt(s, 80);
    out += "'";
    return out;
}

ScriptCommand parseLine(std::string_view line) {
    // Runs before any splitting, so the later messages quote valid text. The position is counted
    // from 1 within the trimmed line.
    if (const size_t bad = engine::Utf8::firstInvalid(line); bad != std::string_view::npos)
        throw LineError{"byte " + std::to_string(bad + 1) + " is not UTF-8 text"};
    std::string_view rest;
    const std::string_view word = firstWord(line, rest);
    ScriptCommand c;
    const auto noArguments = [&](ScriptCommand::Kind kind) {
        if (!rest.empty()) throw LineError{quote(word) + " takes no arguments"};
        c.kind = kind;
        return c;
    };
    // Takes all that follows the command word, so `tap Big Box` works without quotes. Commands
    // with a second argument use nameWord instead, where a name with spaces needs them.
    const auto needName = [&](const char* what) {
        if (rest.empty()) throw LineError{quote(word) + " needs " + what};
        return unquote(rest);
    };

    if (word == "frames") {
        auto n = parseWholeNumber(rest);
        if (!n || *n < 0 || *n > RunBounds::kMaxFrames)
            throw LineError{"'frames' needs a whole number of frames from 0 to " +
                            std::to_string(RunBounds::kMaxFrames)};
        c.kind = ScriptCommand::Kind::Frames;
        c.frames = *n;
        return c;
    }
    if (word == "wait") {
        auto s = parseNumber(rest);
        if (!s || *s < 0.0 || *s > RunBounds::kMaxSeconds)
            throw LineError{"'wait' needs a number of seconds from 0 to " +
                            std::to_string(static_cast<long long>(RunBounds::kMaxSeconds))};
        c.kind = ScriptCommand::Kind::Wait;
        c.seconds = *s;
        return c;
    }
    if (word == "tap") {
        c.kind = ScriptCommand::Kind::Tap;
        c.name = needName("an object name");
        return c;
    }
    if (word == "tap-at") {
        std::string_view yText;
        // `yText` receives everything after X. With `tap-at 10 20 30` it is "20 30", which is not
        // a number, so extra arguments are refused; a missing Y leaves it empty and fails too.
        const std::string_view xText = firstWord(rest, yText);
        auto x = parseNumber(xText);
        auto y = parseNumber(yText);
        if (!x || !y || *x < 0.0 || *y < 0.0 || *x > RunBounds::kMaxPixel ||
            *y > RunBounds::kMaxPixel)
            throw LineError{
                "'tap-at' needs two numbers: X Y in pixels from the top-left corner, each from 0 "
                "to " +
                std::to_string(static_cast<int>(RunBounds::kMaxPixel))};
        c.kind = ScriptCommand::Kind::TapAt;
        c.point = glm::vec2(static_cast<float>(*x), static_cast<float>(*y));
        return c;
    }
    if (word == "click") {
        c.kind = ScriptCommand::Kind::Click;
        c.name = needName("the name of an object with a button");
        return c;
    }
    if (word == "key") {
        c.kind = ScriptCommand::Kind::Key;
        c.name = needName("a key name such as Space, A, Alpha1 or F5");
        // The runner dereferences the key code without testing it, so an unknown name must not get
        // past this point.
        if (!platform::keyCodeFromName(c.name) ||
            *platform::keyCodeFromName(c.name) == platform::KeyCode::None)
            throw LineError{"unknown key " + quote(c.name)};
        return c;
    }
    if (word == "type") {
        std::string_view textPart;
        std::optional<std::string> name = nameWord(rest, textPart);
        // Emptiness is tested before the quotes come off: `type Field ""` passes and types an
        // empty text, while `type Field` is an error.
        if (!name || name->empty() || textPart.empty())
            throw LineError{
                "'type' needs the name of an input field and a text, e.g. type MoneyInputField 250 "
                "(\"\" types nothing)"};
        if (textPart.size() >= 2 && textPart.front() == '"' && textPart.back() == '"')
            textPart = textPart.substr(1, textPart.size() - 2);
        else if (textPart.front() == '"' || textPart.back() == '"')
            throw LineError{"'type': a quoted text needs its quotes at both ends"};
        c.kind = ScriptCommand::Kind::Type;
        c.name = *name;
        c.typed = std::string(textPart);
        return c;
    }
    if (word == "slide") {
        std::string_view valuePart;
        std::optional<std::string> name = nameWord(rest, valuePart);
        // After an unclosed quote nameWord returns without setting `valuePart`, so both results
        // are missing and the same message covers it. The number has no range check here.
        auto v = parseNumber(valuePart);
        if (!name || name->empty() || !v)
            throw LineError{
                "'slide' needs the name of a slider and a number, e.g. slide GameSpeedSlider 2"};
        c.kind = ScriptCommand::Kind::Slide;
        c.name = *name;
        c.sliderValue = *v;
        return c;
    }
    if (word == "pause") return noArguments(ScriptCommand::Kind::Pause);
    if (word == "resume") return noArguments(ScriptCommand::Kind::Resume);
    if (word == "quit") return noArguments(ScriptCommand::Kind::Quit);
    if (word == "dump") {
        c.kind = ScriptCommand::Kind::Dump;
        c.name = needName("a file name");
        return c;
    }
    if (word == "expect") {
        std::string_view afterPath, valueText;
        const std::string_view path = firstWord(rest, afterPath);
        const std::string_view opWord = firstWord(afterPath, valueText);
        // The value is the whole remainder and may hold spaces. To expect an empty string, write
        // `""`: two characters here, an empty JSON string after valueFromText.
        if (path.empty() || opWord.empty() || valueText.empty())
            throw LineError{"'expect' needs PATH OP VALUE, e.g. expect game.balances.Dollar >= 15"};
        auto op = ScriptParser::opFromText(opWord);
        if (!op)
            throw LineError{"unknown comparison " + quote(opWord) +
                            " (use ==, !=, <, <=, >, >= or contains)"};
        c.kind = ScriptCommand::Kind::Expect;
        c.path = std::string(path);
        c.op = *op;
        c.value = ScriptParser::valueFromText(valueText);
        return c;
    }
    throw LineError{"unknown command " + quote(word)};
}

}  // namespace

std::optional<CompareOp> ScriptParser::opFromText(std::string_view t) {
    if (t == "==") return CompareOp::Equal;
    if (t == "!=") return CompareOp::NotEqual;
    if (t == "<") return CompareOp::Less;
    if (t == "<=") return CompareOp::LessEqual;
    if (t == ">") return CompareOp::Greater;
    if (t == ">=") return CompareOp::GreaterEqual;
    if (t == "contains") return CompareOp::Contains;
    return std::nullopt;
}

// Spellings must match opFromText, because failure messages print the operator back to the
// script's writer.
const char* ScriptParser::opText(CompareOp op) {
    switch (op) {
        case CompareOp::Equal:
            return "==";
        case CompareOp::NotEqual:
            return "!=";
        case CompareOp::Less:
            return "<";
        case CompareOp::LessEqual:
            return "<=";
        case CompareOp::Greater:
            return ">";
        case CompareOp::GreaterEqual:
            return ">=";
        case CompareOp::Contains:
            return "contains";
    }
    return "?";
}

nlohmann::json ScriptParser::valueFromText(std::string_view text) {
    text = trim(text);
    // With exceptions off, text that is not JSON yields a discarded value instead of a throw. So
    // 15 becomes a number, "15" in quotes a string, and a bare word such as Running a string as
    // well.
    auto parsed =
        nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) return std::string(text);
    return parsed;
}

ParsedScript ScriptParser::parse(std::string_view text, const std::string& source) {
    ParsedScript out;
    out.source = source;
    int lineNumber = 0;
    size_t pos = 0;
    // `<=` allows one last pass at the end of the text. For "pause\n" the first pass sets pos to
    // 6, the size; the second sees an empty line and sets pos to 7, which ends the loop. Empty
    // text gives no commands and no error.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        // Counted before blank lines and remarks are skipped, so the number matches the line in an
        // editor.
        ++lineNumber;
        const std::string_view line = trim(raw);
        // A '#' further along the line belongs to the arguments.
        if (line.empty() || line.front() == '#') continue;
        try {
            ScriptCommand c = parseLine(line);
            c.line = lineNumber;
            c.text = std::string(line);
            out.commands.push_back(std::move(c));
        } catch (const LineError& e) {
            // A script with an error carries no commands, not even the valid ones before it.
            out.commands.clear();
            out.error = source + ":" + std::to_string(lineNumber) + ": " + e.what +
                        " in: " + engine::Utf8::excerpt(line);
            return out;
        }
    }
    return out;
}

ParsedScript ScriptParser::parseFile(const std::filesystem::path& file) {
    std::error_code ec;
    // The error_code overload reports instead of throwing. Testing first also matters because some
    // systems let a directory be opened as a stream.
    if (!std::filesystem::is_regular_file(file, ec)) {
        ParsedScript out;
        out.source = file.string();
        out.error = "cannot read script " + file.string() +
                    (std::filesystem::exists(file, ec) ? ": not a regular file" : ": no such file");
        return out;
    }
    // Binary mode keeps the bytes as they are; trim removes the '\r' of Windows line ends.
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) {
        ParsedScript out;
        out.source = file.string();
        out.error = "cannot read script " + file.string() + ": " + std::strerror(errno);
        return out;
    }
    std::ostringstream buffer;
    // An empty file sets the fail state of `buffer`, not of `in`, and goes on as a script without
    // commands.
    buffer << in.rdbuf();
    if (in.bad()) {
        ParsedScript out;
        out.source = file.string();
        out.error = "cannot read script " + file.string() + ": read error";
        return out;
    }
    return parse(buffer.str(), file.string());
}
