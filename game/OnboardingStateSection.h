#pragma once

#include <nlohmann/json.hpp>

#include "platform/Component.h"

// The `onboarding` section of the state dump, live while the game scene is loaded:
//   completed            the tutorial is done (saved or ended)
//   step                 the step set up now, 1 to 13 (0 when no step machine runs)
//   panelShown           the tutorial panel is shown
//   slots[i]             per tutorial slot, in tutorial order: name (the board object), acceptsTaps
//   boxAcceptsTaps       the current box takes taps
//   pointers.slot / merge / getKey / box
//                        active (shown on screen), position [x, y] in screen pixels from the
//                        top-left corner (as `tap-at` counts)
//   slotPointerOver      the board object of the slot the slot pointer stands on, null when none
class OnboardingStateSection : public platform::Cloneable<OnboardingStateSection> {
  public:
    static constexpr const char* kSectionName = "onboarding";

    static nlohmann::json Collect();

    void awake() override;
    void onDestroy() override;
};
