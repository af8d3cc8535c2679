#pragma once

#include "platform/Component.h"

namespace Kestrune::UIViewManager {

// A panel of the screen overlay that the view manager shows and hides. Concrete panels
// derive through platform::Cloneable<Panel, ViewBase> so panel templates copy.
class ViewBase : public platform::Component {
  public:
    // Called by the view manager after every hide it makes.
    virtual void OnHidden() {}
    // Deactivates the panel's object. (Animated turn-offs come with the UI transitions.)
    virtual void Hide();
    // Activates the panel's object.
    virtual void Show();

  protected:
    ViewBase() = default;
    ViewBase(const ViewBase&) = default;
};

}  // namespace Kestrune::UIViewManager
