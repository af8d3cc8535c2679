// Scripts from anywhere: the parser either takes a line or refuses it with a line-numbered
// message, and what it took can be checked against a state and quoted without failing.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "frontend/headless/Expectation.h"
#include "frontend/headless/ScriptParser.h"
#include "frontend/headless/StateDump.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ParsedScript script = ScriptParser::parse(text, "fuzz.kks");
    if (!script.ok()) {
        if (!script.commands.empty() || script.error.rfind("fuzz.kks:", 0) != 0) __builtin_trap();
        if (script.error.size() > 1000) __builtin_trap();  // messages quote a line, not a file
        return 0;
    }
    static const nlohmann::json state = {
        {"frame", 3},
        {"game",
         {{"slots", {{{"keys", {1, 1, 2}}, {"unlocked", true}}}},
          {"balances", {{"Dollar", 10.5}}}}},
        {"log", {{{"level", "log"}, {"text", "Key slot unlocked"}}}}};
    for (const ScriptCommand& c : script.commands) {
        if (c.kind != ScriptCommand::Kind::Expect) continue;
        const ExpectationResult r = Expectation::check(state, c.path, c.op, c.value);
        (void)StateDump::text(c.value);
        (void)r;
    }
    return 0;
}
