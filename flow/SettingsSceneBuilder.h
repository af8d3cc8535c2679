#pragma once

#include "platform/Ref.h"
#include "presentation/CameraContent.h"

namespace platform {
class SceneObject;
class Button;
class VirtualCamera;
}  // namespace platform
class FPSDisplay;
class GameTestPanel;
class SettingsScreen;

struct SettingsSceneInput {
    bool debugToolsEnabled = false;
    bool soundsOnAtFirstStart = true;
    bool hapticsOnAtFirstStart = true;
    platform::Ref<platform::VirtualCamera> gameVirtualCam;
    platform::Ref<FPSDisplay> fpsDisplay;
    const CameraContent* camera = nullptr;
};

struct SettingsSceneParts {
    platform::Ref<platform::Button> settingsButton;  // "SettingsButton" on the playing screen
    platform::Ref<SettingsScreen> screen;            // "SettingsPanel", closed at first
    platform::Ref<GameTestPanel> testPanel;          // "GameTestPanel", the developer section
};

// The settings button and the settings screen with its developer section, on a canvas of their
// own above the playing screen.
SettingsSceneParts buildSettings(const SettingsSceneInput& input);
