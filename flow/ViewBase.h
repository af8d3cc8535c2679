#pragma once

#include "platform/Component.h"

namespace Kestrune::UIViewManager {

// A panel of the screen overlay that the view manager shows and hides. Concrete panels
// derive through platform::Cloneable<Panel, ViewBase> so panel templates copy.
class ViewBase : public platform::Component {
  public:
    // Called by the view manager after every hide it makes.
    virtual void OnHidden() {}
    // Plays the turn-off of the panel's transition, if it has one; otherwise deactivates it.
    virtual void Hide();
    // Activates the panel's object (its transition then plays its turn-on when set to); a
    // panel that a turn-off left active and invisible plays its turn-on again.
    virtual void Show();

  protected:
    ViewBase() = default;
    ViewBase(const ViewBase&) = default;
};

}  // namespace Kestrune::UIViewManager
