#pragma once

#include "platform/Component.h"

// Developer keys: 1, 2 and 3 play the test haptics "Haptic1", "Haptic2", "ContinuousHaptic3".
class HapticTest : public platform::Cloneable<HapticTest> {
  public:
    void update() override;
};
