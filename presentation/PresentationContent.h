#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "presentation/AudioClipList.h"
#include "presentation/HapticSettings.h"
#include "presentation/ParticlesConfig.h"

// The feel of the game: content/haptics.json, content/sounds.json and content/effects.json.
struct PresentationContent {
    KestruneHapticManager::HapticSettings haptics;
    AudioClipList sounds;
    ParticlesConfig effects;
    glm::vec3 comboFeedbackPlace{0.0f, 4.0f, -1.5f};  // world position of the combo pop-ups

    // Reads the three files; the pop-ups are turned by `popupFacing` (the camera's rotation)
    // so they face the player. A wrong file throws Kestrune::Core::ContentError naming the
    // file and field.
    static PresentationContent Load(glm::quat popupFacing);
};
