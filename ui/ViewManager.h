#pragma once

#include <vector>

#include "foundation/Singleton.h"
#include "platform/Ref.h"
#include "ui/ViewBase.h"
#include "ui/VisibilityOptions.h"

namespace Kestrune::UIViewManager {

// The registry of the screen's panels: shows the initial ones at start, hands a panel out
// by class and applies visibility requests.
class ViewManager : public Kestrune::Core::Singleton<ViewManager> {
  public:
    // Designer-set: the registry in the designer's order, and the views shown at start.
    std::vector<platform::Ref<ViewBase>> views;
    std::vector<platform::Ref<ViewBase>> initialView;

    // The first registered view that is a T (a subclass counts); absent when none is.
    template <class T>
    platform::Ref<T> GetView() const {
        for (const auto& v : views)
            if (v && dynamic_cast<T*>(v.get())) return v.template as<T>();
        return {};
    }

    void Show(ViewBase& view) { view.Show(); }
    void Hide(ViewBase& view) {
        view.Hide();
        view.OnHidden();
    }
    template <class T>
    void Show() {
        for (const auto& v : std::vector<platform::Ref<ViewBase>>(views))
            if (v && dynamic_cast<T*>(v.get())) Show(*v);
    }
    template <class T>
    void Hide() {
        for (const auto& v : std::vector<platform::Ref<ViewBase>>(views))
            if (v && dynamic_cast<T*>(v.get())) Hide(*v);
    }

    void SetVisibilityByOptions(const VisibilityOptions& options);

    void start() override;
    std::string describe() const override;
};

}  // namespace Kestrune::UIViewManager
