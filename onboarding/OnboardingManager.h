#pragma once

#include "foundation/Singleton.h"
#include "platform/Ref.h"

namespace platform {
class Button;
}

// The first-play tutorial's owner. It keeps whether the tutorial is done; the panels leave
// the get-key button to it until then. The step machine arrives with the tutorial itself;
// the game scene sets the flag's default to true so that a fresh game can get keys.
class OnboardingManager : public Kestrune::Core::Singleton<OnboardingManager> {
  public:
    static constexpr const char* kOnboardCompletedKey = "isOnboardCompleted";

    // The whole tutorial is done. Loaded at creation; its value before that (the scene's)
    // is the default of the load.
    bool isOnboardCompleted = false;
    // Designer-set: the game panel's get-key button.
    platform::Ref<platform::Button> getKeyButton;

    void GetKeyButtonClickableToggle(bool isClickable);
    void SaveOnboardCompleted();

    void awake() override;
    std::string describe() const override;

  private:
    void LoadOnboardCompleted();
};
