#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace platform {

class SceneObject;

// The moves an autoplay policy has: the same ones a player has, fed through the same input
// paths, so the game's own ray casts and widgets decide what happens.
class AutoplayInput {
  public:
    virtual ~AutoplayInput() = default;
    // Presses the pointer where the object's box collider centre projects on screen; the
    // release follows one frame later. False (with the reason logged) when there is no
    // main camera, no collider, or the point is off screen.
    virtual bool tapObject(const SceneObject& object) = 0;
    // Presses the pointer at a screen point (pixels, origin bottom-left).
    virtual void tapScreen(glm::vec2 position) = 0;
    // Clicks the Button on the object (nothing happens when it is not interactable).
    // False when the object has no Button.
    virtual bool clickButton(const SceneObject& object) = 0;
};

// One figure of what a policy has seen and done so far, for balance simulations.
struct AutoplayFigure {
    std::string name;  // column name in the simulation's series, e.g. "merges"
    double value = 0.0;
    // true: a running total whose series shows its growth in each minute (idle seconds,
    // actions); false: the value itself at the end of each minute (a balance, a total so far).
    bool perMinute = false;
};

// A moment a policy reached for the first time ("first merge", "slot 2 bought"), in seconds of
// game time since it first saw the board.
struct AutoplayMilestone {
    std::string name;
    double seconds = 0.0;
};

// Plays the game on its own for `--autoplay` runs. The driver calls beforeFrame() before
// every frame; a policy usually looks at the scene, decides, and taps.
class AutoplayPolicy {
  public:
    virtual ~AutoplayPolicy() = default;
    virtual void beforeFrame(AutoplayInput& input) = 0;
    // True when the policy has nothing more to do; the run then ends.
    virtual bool finished() const { return false; }
    // What the policy achieved, printed at the end of an autoplay run; empty = nothing to say.
    virtual std::string summary() const { return {}; }
    // The policy's figures now, always the same names in the same order; empty = none.
    virtual std::vector<AutoplayFigure> figures() const { return {}; }
    // The milestones reached so far, in the order they were reached.
    virtual std::vector<AutoplayMilestone> milestones() const { return {}; }
};

// Where game code registers its policy (at scene registration, for instance).
class Autoplay {
  public:
    using Factory = std::function<std::unique_ptr<AutoplayPolicy>()>;

    virtual ~Autoplay() = default;
    // Replaces any earlier registration.
    virtual void registerPolicy(std::string name, Factory factory) = 0;
    virtual bool hasPolicy() const = 0;
    virtual std::string policyName() const = 0;
    // nullptr when none is registered.
    virtual std::unique_ptr<AutoplayPolicy> createPolicy() const = 0;
};

inline Autoplay& autoplay() {
    return *services().autoplay;
}

}  // namespace platform
