#pragma once

#include <optional>
#include <string>

#include "platform/Screen.h"

// The designer's game configuration (content/KestruneConfig.json).
struct KestruneConfig {
    static constexpr const char* kAssetName = "KestruneConfig";

    bool sceneModeEnabled = false;  // true: every level is a scene of its own
    bool fpsDisplayEnabled = false;
    // The developer tools (the debug console and SETTINGS' developer section): off in a
    // player's build; a developer's content folder, or the --developer switch, turns them on.
    bool debugConsoleEnabled = false;
    // The tools are on in this run: the configuration's switch or a developer's run.
    bool DeveloperToolsOn() const;
    float modifiedGameSpeed = 0.0f;
    // 0 undetermined, 1 portrait, 2 portrait upside down, 3 landscape left, 4 landscape
    // right, 5 auto-rotation.
    int screenOrientation = 1;

    // The platform's orientation for a configured value, looked up one by one (the two
    // numberings differ); nullopt for "undetermined", which leaves the screen as it is.
    static std::optional<platform::ScreenOrientation> ToPlatformOrientation(int value);

    // Reads content/<name>.json; a wrong file throws Kestrune::Core::ContentError naming the
    // file and field.
    static KestruneConfig Load(const std::string& name = kAssetName);
};
