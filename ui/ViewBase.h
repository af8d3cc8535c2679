#pragma once

#include "platform/Component.h"

namespace platform {
class SceneObject;
}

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

    // The one decision a panel offers (next level, try again) is taken once per showing: the
    // first call since the panel was last shown gets true, every later one false. A double tap
    // on a panel's button must not act twice while the panel slides away.
    bool ClaimShowing();
    // The panel that `object` sits on or under, if any.
    static ViewBase* Of(const platform::SceneObject& object);

  protected:
    ViewBase() = default;
    ViewBase(const ViewBase&) = default;

  private:
    bool claimed_ = false;
};

}  // namespace Kestrune::UIViewManager
