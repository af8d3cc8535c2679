#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/headless/ScriptCommand.h"

// A script read from text: its commands, or the first error with its line number.
struct ParsedScript {
    std::string source;  // the name messages use (usually the file name)
    std::vector<ScriptCommand> commands;
    std::string error;  // "<source>:<line>: <what is wrong>"; empty when the script is sound
    bool ok() const { return error.empty(); }
};

// Reads the plain-text script format: one command per line, blank lines and lines starting
// with '#' ignored.
class ScriptParser {
  public:
    // `source` names the script in messages (usually the file name).
    static ParsedScript parse(std::string_view text, const std::string& source);
    static ParsedScript parseFile(const std::filesystem::path& file);

    static std::optional<CompareOp> opFromText(std::string_view text);
    static const char* opText(CompareOp op);
    // The expected value as written: JSON when it reads as JSON, otherwise the bare text.
    static nlohmann::json valueFromText(std::string_view text);
};
