#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class Button;
}

// Plays the current level again: marks the restart and loads the level's scene again, after
// saving everything the game saves at pause.
class KestruneUIButtonReloadLevel : public platform::Cloneable<KestruneUIButtonReloadLevel> {
  public:
    platform::Ref<platform::Button> button;  // designer-set

    void start() override;
    void OnClick();
};
