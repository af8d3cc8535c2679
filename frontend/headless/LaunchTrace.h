#pragma once

// Marks the moments of the game's start-up on standard error ("launch-phase <name> <epoch ns>"),
// when the environment sets KK_LAUNCH_TRACE, so tools/launch_bench.sh can tell where a launch
// spends its time. Silent otherwise.
namespace LaunchTrace {

void mark(const char* phase);

}  // namespace LaunchTrace
