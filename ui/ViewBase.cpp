#include "ui/ViewBase.h"

#include "platform/SceneObject.h"
#include "ui/UIObjectTransition.h"

namespace Kestrune::UIViewManager {

void ViewBase::Hide() {
    auto* transition = object().getComponent<UIObjectTransition>();
    if (transition && object().activeSelf()) {
        transition->TurnOffTransition();
        return;
    }
    object().setActive(false);
}

void ViewBase::Show() {
    claimed_ = false;
    // A scale or fade turn-off leaves the panel active but invisible; activating it again would
    // change nothing, so its turn-on is played instead.
    auto* transition = object().getComponent<UIObjectTransition>();
    if (transition && transition->IsHiddenWhileActive()) {
        transition->ReplayTurnOn();
        return;
    }
    const bool wasActive = object().activeSelf();
    object().setActive(true);
    // Enabling plays the turn-on by itself only when it is set to; a panel asked to show comes
    // in either way, at once when it does not wait for its delay.
    if (transition && !wasActive && !transition->turnOnAtStart) transition->TurnOnTransition();
}

bool ViewBase::ClaimShowing() {
    if (claimed_) return false;
    claimed_ = true;
    return true;
}

ViewBase* ViewBase::Of(const platform::SceneObject& object) {
    for (const platform::SceneObject* o = &object; o; o = o->parent())
        if (ViewBase* view = o->getComponent<ViewBase>()) return view;
    return nullptr;
}

}  // namespace Kestrune::UIViewManager
