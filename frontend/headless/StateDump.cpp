/*
 * Gathers the game's state into one JSON object from whichever platform services are present, then
 * turns it into text or a file. build() takes time, scene tree and log first and adds the
 * subsystems' sections last. The log is read from a cursor that moves only when the caller
 * consumes it, which lets expectations look without taking lines away from a later dump.
 */
#include "frontend/headless/StateDump.h"

#include <cmath>
#include <fstream>
#include <system_error>

#include "engine/EngineLog.h"
#include "frontend/headless/SaveFilePaths.h"
#include "platform/Platform.h"
#include "platform/Scenes.h"
#include "platform/StateSections.h"
#include "platform/Time.h"

namespace {

// Positions to a tenth of a millimetre of world space read better than float noise.
double tidy(float v) {
    // Rounds to four decimals: 1.23456 becomes 1.2346.
    const double r = std::round(static_cast<double>(v) * 1e4) / 1e4;
    // A value such as -0.00001 rounds to negative zero, which compares equal to 0.0 and is
    // replaced by it.
    return r == 0.0 ? 0.0 : r;  // no "-0.0"
}

const char* levelName(platform::LogLevel level) {
    switch (level) {
        case platform::LogLevel::Warning:
            return "warning";
        case platform::LogLevel::Error:
            return "error";
        case platform::LogLevel::Log:
            break;
    }
    return "log";
}

}  // namespace

nlohmann::json StateDump::objectTree(const platform::SceneObject& o) {
    const glm::vec3 p = o.position();
    nlohmann::json components = nlohmann::json::array();
    for (const auto& c : o.components()) {
        if (c->isDestroyed()) continue;
        components.push_back(
            {{"type", c->typeName()}, {"enabled", c->enabled()}, {"info", c->describe()}});
    }
    nlohmann::json children = nlohmann::json::array();
    // A destroyed child is left out together with everything below it.
    for (const auto& ch : o.children())
        if (!ch->isDestroyed()) children.push_back(objectTree(*ch));
    return {{"name", o.name()},
            {"active", o.activeSelf()},
            {"position", {tidy(p.x), tidy(p.y), tidy(p.z)}},
            {"components", std::move(components)},
            {"children", std::move(children)}};
}

nlohmann::json StateDump::build(bool consumeLog) {
    const platform::Services& s = platform::services();
    nlohmann::json state = nlohmann::json::object();
    if (s.time) {
        state["frame"] = s.time->frameCount();
        state["time"] = {{"game", s.time->time()},
                         {"real", s.time->unscaledTime()},
                         {"scale", s.time->timeScale()}};
    }
    state["seed"] = seed_;
    nlohmann::json objects = nlohmann::json::array();
    if (s.scenes) {
        state["scene"] = {{"buildIndex", s.scenes->activeSceneBuildIndex()},
                          {"name", s.scenes->activeSceneName()}};
        for (const auto& root : s.scenes->rootObjects())
            if (!root->isDestroyed()) objects.push_back(objectTree(*root));
    }
    state["objects"] = std::move(objects);

    nlohmann::json log = nlohmann::json::array();
    // The cast gives null for a missing log as well as for another kind of log; the list then
    // stays empty and the cursor does not move.
    if (auto* engineLog = dynamic_cast<engine::EngineLog*>(s.log)) {
        for (const auto& line : engineLog->linesSince(logCursor_))
            log.push_back({{"level", levelName(line.level)}, {"text", line.text}});
        if (consumeLog) logCursor_ = engineLog->totalWritten();
    }
    state["log"] = std::move(log);

    if (s.stateSections) {
        nlohmann::json sections = s.stateSections->collect();
        // A section named like an existing key, such as "log", is dropped and does not overwrite
        // it.
        for (auto& [name, value] : sections.items())
            if (!state.contains(name))
                state[name] = std::move(value);  // the dump's own parts come first
    }
    return state;
}

std::string StateDump::text(const nlohmann::json& value, int indent) {
    // The library's default handler throws on ill-formed UTF-8. An indent of -1 puts everything on
    // one line.
    return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool StateDump::writeFile(const std::filesystem::path& file, std::string& error) {
    // Checked before build(true), so a refused dump consumes no log lines.
    if (SaveFilePaths::names(file, saveFile_)) {
        error = "the state is not written to " + file.string() + ": that is the game's save";
        return false;
    }
    const std::string text = StateDump::text(build(true), 2) + "\n";
    std::error_code ec;
    // The error code is not examined: without the folder the open fails, and that is reported
    // below.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out) out << text;
    // Closing flushes the buffer, so the check after it also catches a write that fails only then.
    out.close();
    if (!out) {
        error = "cannot write the state to " + file.string();
        return false;
    }
    return true;
}
