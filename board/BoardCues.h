#pragma once

#include <glm/glm.hpp>

#include "platform/Delegate.h"
#include "platform/Ref.h"

namespace platform {
class SceneObject;
}
class Key;

// What the board shows and sounds beside the rules' outcome, announced where it happens: the
// presentation listens (presentation/CuePlayer) and the board never calls it by name. Each cue
// is announced once, after the decision it follows; a board with no listener plays silently.
class BoardCues {
  public:
    BoardCues() = delete;

    // The player picked up the run on top of a slot.
    inline static platform::MulticastDelegate<void(platform::SceneObject& slot)> OnRunLifted;
    // The run was set back down on the slot it came from.
    inline static platform::MulticastDelegate<void(platform::SceneObject& slot)> OnRunPutBack;
    // A move or a feed was turned down: the run shakes, the refusal sounds at `at`.
    inline static platform::MulticastDelegate<void(platform::SceneObject& run, glm::vec3 at)>
        OnMoveRefused;
    // A move was accepted onto the slot.
    inline static platform::MulticastDelegate<void(platform::SceneObject& target)> OnRunMoved;
    // A key settled in its new blank.
    inline static platform::MulticastDelegate<void(glm::vec3 at)> OnKeyLanded;
    // A key settled in a box's lock: the `count`th lock filled of that box in a row.
    inline static platform::MulticastDelegate<void(int count, glm::vec3 at)> OnLockFed;
    // A merge's new keys appeared at `at`.
    inline static platform::MulticastDelegate<void(glm::vec3 at)> OnMergeLanded;
    // A merge's money, shown over the slot's reward place after `delay` seconds.
    inline static platform::MulticastDelegate<void(platform::Ref<platform::SceneObject> place,
                                                   int money, float delay)>
        OnMergeReward;
    // Slots merged together: how many, the bonus they won, the bonus's delay; the sound at `at`.
    inline static platform::MulticastDelegate<void(int slots, int bonus, float delay, glm::vec3 at)>
        OnCombo;
    // A key taken off the board by a shuffle (it is destroyed right after).
    inline static platform::MulticastDelegate<void(const Key& key)> OnKeyCleared;
    // A locked slot's price is more than the balance: `missing` is what it lacks.
    inline static platform::MulticastDelegate<void(platform::SceneObject& lock, int missing)>
        OnPurchaseRefused;
    // A locked slot was bought; its cover opens.
    inline static platform::MulticastDelegate<void(platform::SceneObject& lock)> OnSlotBought;
    // The free blanks of the unlocked slots may have changed (a deal, a merge, a feed, a
    // shuffle, a slot opened): the play buttons re-decide what they offer.
    inline static platform::MulticastDelegate<void()> OnFreeBlanksChanged;
};
