/*
 * Registers two dump sections whose callbacks read the engine's analytics events and save entries
 * when called, not when registered.
 */
#include "frontend/headless/ServiceStateSections.h"

#include "engine/Engine.h"

std::string ServiceStateSections::ShortText(const nlohmann::json& event) {
    const std::string type = event.value("type", "");
    // A missing level reads as 0.
    const std::string level = std::to_string(event.value("level", 0));
    if (type == "custom") return "custom " + event.value("name", "") + " " + level;
    return type + " " + level;
}

void ServiceStateSections::Add(engine::Engine& engine) {
    // The callback holds a reference, so the engine must outlive it.
    engine.stateSections().add("analytics", [&engine] {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& e : engine.local().analytics().events()) out.push_back(ShortText(e));
        return out;
    });
    engine.stateSections().add("save", [&engine] { return engine.local().saveStore().entries(); });
}
