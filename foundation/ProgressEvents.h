#pragma once

#include "platform/Delegate.h"

// The player's progress as the game announces it the moment it is decided. The analytics
// listen; the board and the economy never call them by name. Listeners add themselves when
// enabled and remove themselves when disabled.
class ProgressEvents {
  public:
    ProgressEvents() = delete;

    // A merge unlocked a new key kind: the unlocked number now.
    inline static platform::MulticastDelegate<void(int)> OnKindUnlocked;
    // A locked slot was bought: its position on the board.
    inline static platform::MulticastDelegate<void(int)> OnSlotBought;
    // The standing box's last lock was filled.
    inline static platform::MulticastDelegate<void()> OnBoxOpened;
};
