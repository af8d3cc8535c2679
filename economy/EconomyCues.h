#pragma once

#include <glm/glm.hpp>

#include "board/KeyData.h"
#include "platform/Delegate.h"

class BoxReward;

// What the economy shows and sounds beside the rules' outcome, announced where it happens: the
// presentation listens (presentation/CuePlayer) and the economy never calls it by name. The
// money is the player's when the game decides it; these only show it.
class EconomyCues {
  public:
    EconomyCues() = delete;

    // A box's last lock was filled and its lid starts to open.
    inline static platform::MulticastDelegate<void(glm::vec3 at)> OnBoxOpening;
    // The open box (standing at `at`) shows what it paid.
    inline static platform::MulticastDelegate<void(glm::vec3 at, int money)> OnBoxPaid;
    // One of the open box's rewards bursts and carries `money` to the wallet; the burst at `at`.
    inline static platform::MulticastDelegate<void(BoxReward& reward, float money, glm::vec3 at)>
        OnRewardCollected;
    // Money no reward carried flies from `from` to the wallet.
    inline static platform::MulticastDelegate<void(glm::vec3 from, float money)> OnCoinsSent;
    // A filled lock opens and leaves its box.
    inline static platform::MulticastDelegate<void(glm::vec3 at)> OnLockOpened;
    // A merge unlocked a new key kind: its data (number, colours, bow).
    inline static platform::MulticastDelegate<void(const KeyDataRef& kind)> OnNewKind;
};
