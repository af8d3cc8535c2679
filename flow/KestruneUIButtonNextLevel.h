#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class Button;
}

// Starts the next level from the won or lost screen and brings the game panels back.
class KestruneUIButtonNextLevel : public platform::Cloneable<KestruneUIButtonNextLevel> {
  public:
    platform::Ref<platform::Button> button;  // designer-set

    void start() override;
    void OnClick();
};
