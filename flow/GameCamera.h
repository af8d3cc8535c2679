#pragma once

#include "presentation/CameraRigBuilder.h"

struct BoardSceneParts;
struct EconomySceneParts;
struct PanelsSceneParts;
struct CameraContent;

// Where the largest box the templates make stands at `place`, its padlocks and rewards included.
CameraFraming::FramedBox LargestBoxAround(const EconomySceneParts& economy, glm::vec3 place);

// The game scene's camera rig, framed on the board's slots and the box's resting place and
// kept clear of the HUD's panels.
CameraRigParts buildGameCamera(const CameraContent& content, float fieldOfView,
                               const BoardSceneParts& board, const EconomySceneParts& economy,
                               const PanelsSceneParts& hud);
