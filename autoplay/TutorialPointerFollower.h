#pragma once

#include <nlohmann/json.hpp>

namespace platform {
class AutoplayInput;
}

// How a new player gets through the first-play tutorial: by doing what its pointers show and
// nothing else. It reads only the `onboarding` section of the state dump: it taps where the
// slot or box pointer stands, and presses the button under the merge or get-key pointer.
class TutorialPointerFollower {
  public:
    // The tutorial runs according to the section (absent or completed: it does not).
    static bool Running(const nlohmann::json& onboarding);
    // One action by the pointers; false when no pointer is shown (the step is waiting).
    static bool Act(platform::AutoplayInput& input, const nlohmann::json& onboarding);
};
