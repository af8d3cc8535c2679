#pragma once

#include "onboarding/BaseState.h"

// The end of the tutorial: it is saved as completed, every tutorial slot takes taps again and
// the panel (with its pointers) is hidden. The machine is not advanced after this.
class FourteenStep : public BaseState {
  public:
    void Start() override;
};
