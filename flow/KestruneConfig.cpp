/*
 * Reads the game's configuration from a content file into a plain struct and answers two questions
 * about it: which platform orientation a configured number stands for, and whether the developer
 * tools are on.
 */
#include "flow/KestruneConfig.h"

#include "foundation/ContentFile.h"
#include "platform/Application.h"

std::optional<platform::ScreenOrientation> KestruneConfig::ToPlatformOrientation(int value) {
    using platform::ScreenOrientation;
    switch (value) {
        case 1:
            return ScreenOrientation::Portrait;
        case 2:
            return ScreenOrientation::PortraitUpsideDown;
        case 3:
            return ScreenOrientation::LandscapeLeft;
        case 4:
            return ScreenOrientation::LandscapeRight;
        case 5:
            return ScreenOrientation::AutoRotation;
        // Takes in 0 and also numbers outside 0 to 5, which Load's range does not admit but a
        // struct filled by hand may hold.
        default:
            return std::nullopt;
    }
}

bool KestruneConfig::DeveloperToolsOn() const {
    // The application service is tested before it is asked, so this can be called before one
    // exists; the configured switch then decides alone.
    return debugConsoleEnabled ||
           (platform::services().application && platform::application().developerRun());
}

KestruneConfig KestruneConfig::Load(const std::string& name) {
    Kestrune::Core::ContentFile file = Kestrune::Core::ContentFile::load(name);
    Kestrune::Core::ContentNode root = file.root();
    root.onlyFields({"sceneModeEnabled", "fpsDisplayEnabled", "debugConsoleEnabled",
                     "modifiedGameSpeed", "screenOrientation"});
    KestruneConfig c;
    // The struct's own initial value is passed as the fallback, so defaults are kept in one place,
    // the header.
    c.sceneModeEnabled = root.getBool("sceneModeEnabled", c.sceneModeEnabled);
    c.fpsDisplayEnabled = root.getBool("fpsDisplayEnabled", c.fpsDisplayEnabled);
    c.debugConsoleEnabled = root.getBool("debugConsoleEnabled", c.debugConsoleEnabled);
    // Read only if present, so an absent field keeps the header's default.
    if (root.has("modifiedGameSpeed"))
        c.modifiedGameSpeed = root["modifiedGameSpeed"].asFloat(0.0f, 100.0f);
    if (root.has("screenOrientation")) c.screenOrientation = root["screenOrientation"].asInt(0, 5);
    return c;
}
