#pragma once

#include "platform/Ref.h"

struct BoardSceneParts;
struct TutorialContent;
class OnboardingManager;
namespace platform {
class Button;
class SceneObject;
}  // namespace platform
namespace Kestrune::UIViewManager {
class ViewManager;
}

// The parts of the HUD the tutorial stands on: its panel goes on the canvas and into the view
// manager, and its pointers show on the get-key and merge buttons.
struct TutorialHud {
    platform::Ref<platform::SceneObject> canvas;
    platform::Ref<Kestrune::UIViewManager::ViewManager> viewManager;
    platform::Ref<platform::Button> getKeyButton;
    platform::Ref<platform::Button> mergeButton;
};

// Builds the first-play tutorial into the game scene being built: the tutorial panel on top
// of the HUD (hidden until the tutorial shows it) with its four pointers, registered with the
// HUD's view manager, the caption panel with the step's words, and the manager that runs the
// steps over the board's first five slots (board slots 0 to 4; slot 4 is the first one to buy).
platform::Ref<OnboardingManager> buildOnboarding(const TutorialHud& hud,
                                                 const BoardSceneParts& board,
                                                 const TutorialContent& words);
