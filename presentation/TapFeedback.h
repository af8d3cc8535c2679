#pragma once

namespace platform {
class SceneObject;
}

// The answer to a tap the game refuses: the run that drops back or the lock that stays shut
// shakes briefly, and a lock the balance cannot pay shows how much is missing. Callers are the
// places where the game turns a tap down; this only animates (the fail haptic is theirs).
class TapFeedback {
  public:
    static constexpr float kShakeTime = 0.32f;
    static constexpr float kShakeWidth = 0.14f;  // world units, at the start

    // A short side-to-side shake of a world object round where it stands.
    static void Shake(platform::SceneObject& target);
    // A short turn back and forth of a screen element (a button).
    static void Wiggle(platform::SceneObject& target);
    // A pop-up over `at` saying how much money is missing.
    static void MissingMoney(platform::SceneObject& at, int amount);
};
