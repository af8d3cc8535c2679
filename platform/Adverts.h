#pragma once

#include <functional>
#include <string>

#include "platform/Platform.h"

namespace platform {

// What an interstitial card shows; the window front end draws it full screen with a close
// control.
struct AdvertCard {
    std::string title;
    std::string text;
    int levelNumber = 0;  // the level-completed report that brought it up
};

// The interstitial-advert service. It decides by its own rule, in answer to the analytics
// service's level-completed reports, when to show a full-screen card; the game never calls
// it. The engine ticks it with real time every frame.
class Adverts {
  public:
    using CardListener = std::function<void(const AdvertCard&)>;

    virtual ~Adverts() = default;

    virtual bool isShowing() const = 0;
    // The card on screen; meaningful while isShowing().
    virtual const AdvertCard& card() const = 0;
    // The player closed the card. Does nothing when none is showing.
    virtual void close() = 0;
    virtual void tick(double realDeltaSeconds) = 0;

    virtual int addShownListener(CardListener listener) = 0;
    virtual int addClosedListener(CardListener listener) = 0;
    virtual void removeListener(int id) = 0;
};

inline Adverts& adverts() {
    return *services().adverts;
}

}  // namespace platform
