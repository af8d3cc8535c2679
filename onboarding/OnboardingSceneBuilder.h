#pragma once

#include "platform/Ref.h"

struct BoardSceneParts;
struct PanelsSceneParts;
class OnboardingManager;

// Builds the first-play tutorial into the game scene being built: the tutorial panel on top
// of the HUD (hidden until the tutorial shows it) with its four pointers, registered with the
// HUD's view manager, and the manager that runs the steps over the board's first five slots
// (board slots 0 to 4; slot 4 is the first one to buy).
platform::Ref<OnboardingManager> buildOnboarding(const PanelsSceneParts& hud,
                                                 const BoardSceneParts& board);
