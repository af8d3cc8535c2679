/*
 * Applies show and hide requests to the registered panels, looping over copies of the lists
 * because a panel's own code may change them meanwhile.
 */
#include "ui/ViewManager.h"

#include <typeindex>

#include "platform/SceneObject.h"

namespace Kestrune::UIViewManager {

void ViewManager::SetVisibilityByOptions(const VisibilityOptions& options) {
    // A copy: showing or hiding a panel may run code that changes the registry.
    const std::vector<platform::Ref<ViewBase>> registry = views;
    for (const auto& ref : registry) {
        ViewBase* view = ref.get();
        if (!view) continue;
        // typeid on the dereferenced view gives its run-time class, not ViewBase.
        const std::type_index exactClass(typeid(*view));
        if (options.ViewsToShowContains(exactClass)) view->Show();
        // A class in both lists is shown, then hidden. The manager's Hide is used so that OnHidden
        // runs too.
        if (options.ViewsToHideContains(exactClass)) Hide(*view);
    }
}

void ViewManager::start() {
    const std::vector<platform::Ref<ViewBase>> initial = initialView;
    for (const auto& v : initial)
        if (v) v->Show();
}

std::string ViewManager::describe() const {
    std::string out = "views:";
    for (const auto& v : views) {
        if (!v) {
            out += " (gone)";
            continue;
        }
        out += " " + v->object().name() + (v->object().activeSelf() ? "" : "(hidden)");
    }
    return out;
}

}  // namespace Kestrune::UIViewManager
