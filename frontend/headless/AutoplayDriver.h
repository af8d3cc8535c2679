#pragma once

#include "platform/Autoplay.h"

class PlayerInput;

// The one loop by which an autoplay policy plays through the player's own input: before a
// frame the policy looks and may press; a press is released before the frame after it (a tap
// is a press and, one frame later, its release), and the policy looks again only after that.
// Every autoplay run (headless, simulated, in the window, in tests and benchmarks) plays
// through it, so a policy plays the same game wherever it runs.
class AutoplayDriver {
  public:
    AutoplayDriver(platform::AutoplayPolicy& policy, PlayerInput& input)
        : policy_(policy), input_(input) {}

    // For a loop that steps every frame itself (the window): call before each frame. Releases
    // the press made before the last frame, or else lets the policy look (and perhaps press).
    // False, with nothing done, once the policy has finished.
    bool beforeFrame();

    // One look and its frame; after a press, its release and a second frame, which runs only
    // while `mayStepAgain()` allows it (the press is released either way). False, with nothing
    // run, once the policy has finished.
    template <class Frame, class MayStep>
    bool tap(Frame&& frame, MayStep&& mayStepAgain) {
        if (!beforeFrame()) return false;
        frame();
        if (!pressed()) return true;
        beforeFrame();  // the release
        if (mayStepAgain()) frame();
        return true;
    }
    template <class Frame>
    bool tap(Frame&& frame) {
        return tap(frame, [] { return true; });
    }

    // `looks` taps in a row (each one frame, or two with a press), or fewer when the policy
    // finishes first.
    template <class Frame>
    void play(long long looks, Frame&& frame) {
        for (long long look = 0; look < looks && tap(frame); ++look) {
        }
    }

    platform::AutoplayPolicy& policy() { return policy_; }

  private:
    bool pressed() const;

    platform::AutoplayPolicy& policy_;
    PlayerInput& input_;
};
