#include "flow/ViewBase.h"

#include "flow/UIObjectTransition.h"
#include "platform/SceneObject.h"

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
    // A scale or fade turn-off leaves the panel active but invisible; activating it again would
    // change nothing, so its turn-on is played instead.
    auto* transition = object().getComponent<UIObjectTransition>();
    if (transition && transition->IsHiddenWhileActive()) {
        transition->ReplayTurnOn();
        return;
    }
    object().setActive(true);
}

}  // namespace Kestrune::UIViewManager
