#pragma once

#include <algorithm>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace Kestrune::UIViewManager {

// A visibility request: the view classes to show and the view classes to hide.
// Classes are matched exactly (a subclass of a listed class is not touched).
//     VisibilityOptions::New().Show<GamePanelView, MoneyPanelView>().Hide<WinPanelView>()
class VisibilityOptions {
  public:
    using ClassList = std::vector<std::type_index>;

    static VisibilityOptions New() { return VisibilityOptions(); }

    VisibilityOptions& Show(ClassList classes) {
        viewsToShow = std::move(classes);
        return *this;
    }
    VisibilityOptions& Hide(ClassList classes) {
        viewsToHide = std::move(classes);
        return *this;
    }
    template <class... Views>
    VisibilityOptions& Show() {
        return Show(ClassList{std::type_index(typeid(Views))...});
    }
    template <class... Views>
    VisibilityOptions& Hide() {
        return Hide(ClassList{std::type_index(typeid(Views))...});
    }

    bool ViewsToShowContains(std::type_index viewClass) const {
        return contains(viewsToShow, viewClass);
    }
    bool ViewsToHideContains(std::type_index viewClass) const {
        return contains(viewsToHide, viewClass);
    }

  private:
    static bool contains(const ClassList& list, std::type_index c) {
        return std::find(list.begin(), list.end(), c) != list.end();
    }

    ClassList viewsToShow;
    ClassList viewsToHide;
};

}  // namespace Kestrune::UIViewManager
