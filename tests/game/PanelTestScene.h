/*
 * Builds a currency manager, a canvas with a money panel, and a view manager through
 * platform::scenes(), then gives tests short ways back to them. build() hands out no handles: the
 * accessors look everything up again through the CurrencyManager and ViewManager singletons, so
 * they need build() to have run and its objects to be still alive. A currency is looked up by its
 * type, soft type and hard type together, so the accessors pass the same three values that build()
 * registered.
 */
#pragma once

#include <memory>

#include "economy/CurrencyManager.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/Widgets.h"
#include "ui/MoneyPanelView.h"
#include "ui/ViewManager.h"

namespace kktest {

// A small HUD for panel and reward tests: Dollar and Gem currencies with the given starting
// balances, and a money panel registered with a view manager. Call inside a scene builder.
struct PanelTestScene {
    static CurrencySystem::CurrencySORef currency(CurrencySystem::CurrencyType type,
                                                  CurrencySystem::SoftCurrencyType soft,
                                                  CurrencySystem::HardCurrencyType hard,
                                                  const char* key, float initial,
                                                  const char* icon) {
        // Each call makes a new object, so the starting amount one test asks for is not written
        // into a CurrencySO that another test holds.
        auto so = std::make_shared<CurrencySystem::CurrencySO>();
        so->CurrencyType = type;
        so->SoftCurrencyType = soft;
        so->HardCurrencyType = hard;
        so->UniqueSaveKey = key;
        so->InitialAmount = initial;
        so->Icon = icon;
        return so;
    }

    static void build(float dollars, float gems) {
        using namespace CurrencySystem;
        auto& scenes = platform::scenes();
        auto& currencies = scenes.createObject("CurrencyManager")->addComponent<CurrencyManager>();
        // The kind that does not apply is Null: Dollar is Soft, Dollar, Null and Gem is Hard,
        // Null, Gem. With build(100, 5), Dollar gets an InitialAmount of 100 and Gem gets 5.
        currencies.CurrencySOList = {currency(CurrencyType::Soft, SoftCurrencyType::Dollar,
                                              HardCurrencyType::Null, "Dollar", dollars, "dollar"),
                                     currency(CurrencyType::Hard, SoftCurrencyType::Null,
                                              HardCurrencyType::Gem, "Gem", gems, "gem")};

        auto canvas = scenes.createObject("Canvas");
        canvas->addComponent<platform::RectTransform>();
        canvas->addComponent<platform::Canvas>();
        auto panelObj = scenes.createObject("MoneyPanel");
        panelObj->setParent(canvas.get(), false);
        panelObj->addComponent<platform::RectTransform>();
        auto& panel = panelObj->addComponent<MoneyPanelView>();
        // Makes a named child of the panel with only a RectTransform; the caller adds the Image or
        // Label and stores a ref to it in the panel's field.
        auto widget = [&](const char* name) {
            auto o = scenes.createObject(name);
            o->setParent(panelObj.get(), false);
            o->addComponent<platform::RectTransform>();
            return o;
        };
        panel.softCurrencyImage =
            widget("DollarIcon")->addComponent<platform::Image>().ref<platform::Image>();
        panel.softCurrencyText =
            widget("DollarText")->addComponent<platform::Label>().ref<platform::Label>();
        panel.getKeyPriceText =
            widget("GetKeyPriceText")->addComponent<platform::Label>().ref<platform::Label>();
        panel.hardCurrencyImage =
            widget("GemIcon")->addComponent<platform::Image>().ref<platform::Image>();
        panel.hardCurrencyText =
            widget("GemText")->addComponent<platform::Label>().ref<platform::Label>();
        panel.softCurrencyPrefix = "$";
        panel.hardCurrencyPrefix = "";

        auto& vm = scenes.createObject("ViewManager")
                       ->addComponent<Kestrune::UIViewManager::ViewManager>();
        // The panel is listed under its base type; panel() later asks for it back as
        // MoneyPanelView.
        vm.views = {panel.ref<Kestrune::UIViewManager::ViewBase>()};
    }

    // The lookup result is dereferenced at once, so call this only after build() has filled the
    // view list.
    static MoneyPanelView& panel() {
        return *Kestrune::UIViewManager::ViewManager::I().GetView<MoneyPanelView>();
    }
    static const CurrencySystem::CurrencySO& dollar() {
        using namespace CurrencySystem;
        return *CurrencyManager::I().GetCurrencySO(CurrencyType::Soft, SoftCurrencyType::Dollar,
                                                   HardCurrencyType::Null);
    }
    static const CurrencySystem::CurrencySO& gem() {
        using namespace CurrencySystem;
        return *CurrencyManager::I().GetCurrencySO(CurrencyType::Hard, SoftCurrencyType::Null,
                                                   HardCurrencyType::Gem);
    }
    // Asks the manager for the amount instead of reading InitialAmount, which only holds the
    // starting value passed to build().
    static float dollars() { return CurrencySystem::CurrencyManager::I().GetAmount(dollar()); }
};

}  // namespace kktest
