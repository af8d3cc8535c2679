/*
 * Checks how a view manager finds, shows and hides registered panels by class, and where a class
 * also stands for its subclasses. The fixture registers two panels of one class, one of an
 * unrelated class and one of a subclass, then steps a frame so that the initial views are applied.
 * Lookup and the direct Show and Hide calls accept subclasses, while option requests match the
 * exact class; the subclass panel tells the two rules apart.
 */
#include <gtest/gtest.h>

#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "support/TestEngine.h"
#include "ui/ViewManager.h"

namespace {

using Kestrune::UIViewManager::ViewBase;
using Kestrune::UIViewManager::ViewManager;
using Kestrune::UIViewManager::VisibilityOptions;

// Counts OnHidden calls, which lets tests tell a hide made through the manager from one made on
// the view itself.
class PanelA : public platform::Cloneable<PanelA, ViewBase> {
  public:
    int hiddenCalls = 0;
    void OnHidden() override { ++hiddenCalls; }
};
class PanelB : public platform::Cloneable<PanelB, ViewBase> {};
class PanelADerived : public platform::Cloneable<PanelADerived, PanelA> {};

// Four registered panels: two of class A, one B, one derived from A; A and B shown at start.
class ViewManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        app.addScene(0, "Views", [this] {
            auto vm = platform::scenes().createObject("ViewManager");
            auto& manager = vm->addComponent<ViewManager>();
            a1 = &add<PanelA>("A1", true);
            a2 = &add<PanelA>("A2", false);
            b = &add<PanelB>("B", false);
            derived = &add<PanelADerived>("Derived", false);
            // Order matters: GetView returns the first match, so a1 has to come before a2 and
            // `derived`, which also count as PanelA.
            manager.views = {a1->ref<ViewBase>(), a2->ref<ViewBase>(), b->ref<ViewBase>(),
                             derived->ref<ViewBase>()};
            // Only B is listed; A1 is on screen because its object was created active.
            manager.initialView = {b->ref<ViewBase>()};
        });
        app.loadScene(0);
        app->step();
    }
    template <class T>
    T& add(const char* name, bool active) {
        auto obj = platform::scenes().createObject(name);
        auto& v = obj->addComponent<T>();
        obj->setActive(active);
        return v;
    }
    // Reads the object's own active flag, which is enough because these panels have no parent.
    static bool shown(const ViewBase* v) { return v->object().activeSelf(); }

    kktest::TestEngine app;
    PanelA* a1 = nullptr;
    PanelA* a2 = nullptr;
    PanelB* b = nullptr;
    PanelADerived* derived = nullptr;
};

TEST_F(ViewManagerTest, InitialViewsAreShownAtStart) {
    EXPECT_TRUE(shown(b));
    EXPECT_FALSE(shown(a2));
}

TEST_F(ViewManagerTest, GetViewFindsTheFirstOfAClassOrSubclass) {
    auto& vm = ViewManager::I();
    EXPECT_EQ(vm.GetView<PanelA>().get(), a1);
    EXPECT_EQ(vm.GetView<PanelADerived>().get(), derived);
    EXPECT_EQ(vm.GetView<PanelB>().get(), b);
    // Declared here and never registered, so the lookup has nothing to match and must give an
    // empty reference.
    class Unregistered : public platform::Cloneable<Unregistered, ViewBase> {};
    EXPECT_FALSE(vm.GetView<Unregistered>());
}

TEST_F(ViewManagerTest, RequestsMatchTheExactClassOnly) {
    ViewManager::I().SetVisibilityByOptions(VisibilityOptions::New().Show<PanelA>().Hide<PanelB>());
    EXPECT_TRUE(shown(a1));
    EXPECT_TRUE(shown(a2));        // both views of the class
    EXPECT_FALSE(shown(derived));  // a subclass is not named by its base
    EXPECT_FALSE(shown(b));
}

// The count of 1 for a2, which starts inactive, fits the order: it is shown first and then hidden.
// `derived` stays at 0 because the request names only its base class.
TEST_F(ViewManagerTest, AClassInBothListsIsShownThenHidden) {
    ViewManager::I().SetVisibilityByOptions(VisibilityOptions::New().Show<PanelA>().Hide<PanelA>());
    EXPECT_FALSE(shown(a1));
    EXPECT_EQ(a1->hiddenCalls, 1);
    EXPECT_EQ(a2->hiddenCalls, 1);
    EXPECT_EQ(derived->hiddenCalls, 0);
}

// Views that a request does not name keep their state; they are not hidden by default.
TEST_F(ViewManagerTest, EmptyRequestChangesNothing) {
    ViewManager::I().SetVisibilityByOptions(VisibilityOptions::New());
    EXPECT_TRUE(shown(a1));
    EXPECT_TRUE(shown(b));
    EXPECT_FALSE(shown(a2));
}

TEST_F(ViewManagerTest, ShowAndHideByClassIncludeSubclasses) {
    auto& vm = ViewManager::I();
    vm.Show<PanelA>();
    EXPECT_TRUE(shown(a2));
    EXPECT_TRUE(shown(derived));
    vm.Hide<PanelA>();
    EXPECT_FALSE(shown(a1));
    EXPECT_FALSE(shown(derived));
    EXPECT_EQ(derived->hiddenCalls, 1);  // through the manager, hiding runs OnHidden
    derived->Hide();                     // directly, it does not
    EXPECT_EQ(derived->hiddenCalls, 1);
}

}  // namespace
