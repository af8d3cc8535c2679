#include "flow/ViewBase.h"

#include "platform/SceneObject.h"

namespace Kestrune::UIViewManager {

void ViewBase::Hide() {
    object().setActive(false);
}

void ViewBase::Show() {
    object().setActive(true);
}

}  // namespace Kestrune::UIViewManager
