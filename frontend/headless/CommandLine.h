#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "frontend/headless/LaunchOptions.h"

// Exit codes of the executable.
inline constexpr int kExitOk = 0;
inline constexpr int kExitRunFailed =
    1;  // a script or expectation failed, the game could not start ...
inline constexpr int kExitBadCommandLine = 2;

// The result of reading the command line: options to run with, or an exit code (help shown,
// or a bad command line with its message already written).
struct CommandLineResult {
    std::optional<LaunchOptions> options;
    int exitCode = kExitOk;
};

// Reads the executable's options with CLI11.
class CommandLine {
  public:
    // `args` without the program name. Help goes to `out`, errors to `err`; `defaultContentDir`
    // is used when --content-dir is not given.
    static CommandLineResult parse(const std::vector<std::string>& args,
                                   const std::filesystem::path& defaultContentDir,
                                   std::ostream& out, std::ostream& err);
};
