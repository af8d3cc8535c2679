#pragma once

#include "platform/Component.h"

// Hides its object at the first press of the pointer anywhere on the screen (a "tap to start"
// hint); it comes back only when something activates the object again.
class SetActiveFalseOnGlobalMouseClick
    : public platform::Cloneable<SetActiveFalseOnGlobalMouseClick> {
  public:
    void update() override;
};
