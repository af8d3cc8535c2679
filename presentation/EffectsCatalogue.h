#pragma once

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "presentation/ParticlesConfig.h"

namespace Kestrune::Core {
class ContentNode;
}

// Builds the effects catalogue from content/effects.json: particle bursts, the money and
// combo pop-ups (world-space, turned by `popupFacing` so they face the camera) and the
// flying dollar image (screen space). A wrong file throws Kestrune::Core::ContentError
// naming the file and field; every kind the game plays must be present.
class EffectsCatalogue {
  public:
    static ParticlesConfig Load(glm::quat popupFacing, const std::string& name = "effects");
    static ParticlesConfig Read(const Kestrune::Core::ContentNode& root, glm::quat popupFacing);
};
