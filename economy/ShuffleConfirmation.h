#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class Label;
}

// The shuffle button says what a shuffle does (a line under its name) and, the first time a
// player shuffles, asks for a second tap: a shuffle keeps the best keys of the board and takes
// the rest away, which a player should not do by a slip. Once a shuffle was confirmed (saved
// under "ShuffleConfirmed"), one tap shuffles. An unanswered ask lapses after a few seconds.
class ShuffleConfirmation : public platform::Cloneable<ShuffleConfirmation> {
  public:
    static constexpr const char* kConfirmedKey = "ShuffleConfirmed";

    platform::Ref<platform::Label> hint;  // the line under the button's name
    std::string hintText;                 // what the shuffle does
    std::string confirmText;              // the ask for the second tap
    float confirmSeconds = 3.0f;

    // A tap of the button: shuffles, or asks first.
    void Press();
    // The ask is up: the next tap shuffles.
    bool Asking() const { return asking; }
    // The next tap only asks (the player never confirmed a shuffle).
    bool NextPressAsks() const;

    void start() override;
    void update() override;
    void onDisable() override;
    void onCloned(const platform::CloneMap& map) override;
    std::string describe() const override;

  private:
    void ShowHint();

    bool asking = false;
    double askedAt = 0.0;  // unscaled seconds
};
