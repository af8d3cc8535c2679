/*
 * Builds the playing screen's overlay canvas in two passes and returns references to what later
 * code wires up. buildPanels makes the canvas, the play buttons, the balances and a view manager.
 * buildLevelPanels takes that result, puts the level label and three hidden panels on the same
 * canvas and appends their views to the same manager, so it has to run second. The local helpers
 * place widgets from the content structs, and each view gets its widgets by having its reference
 * fields assigned right after the component is added.
 */
#include "flow/PanelsSceneBuilder.h"

#include <string>

#include "economy/ShuffleConfirmation.h"
#include "flow/CanvasWidgets.h"
#include "flow/GesturePanelView.h"
#include "flow/KestruneUIButtonNextLevel.h"
#include "flow/KestruneUIButtonReloadLevel.h"
#include "flow/LostPanelView.h"
#include "flow/UIManager.h"
#include "flow/WinPanelView.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/Widgets.h"
#include "ui/GamePanelView.h"
#include "ui/MoneyPanelView.h"
#include "ui/UIObjectTransition.h"
#include "ui/ViewManager.h"

namespace {

using platform::SceneObject;

using CanvasWidgets::button;
using CanvasWidgets::element;
using CanvasWidgets::stretched;

// Fixes the anchor to the middle of the parent, so a position passed here is an offset from the
// parent's centre.
platform::Label& label(SceneObject& parent, const std::string& name, glm::vec2 position,
                       glm::vec2 size, const std::string& text, glm::vec4 color, float fontSize,
                       platform::TextAlignment align = platform::TextAlignment::MiddleCenter) {
    return CanvasWidgets::label(parent, name, {0.5f, 0.5f}, position, size, text, color, fontSize,
                                align);
}

// Makes a square image of side `size`, also anchored to the parent's centre.
platform::Image& icon(SceneObject& parent, const std::string& name, glm::vec2 position, float size,
                      const std::string& sprite) {
    SceneObject& obj = element(parent, name, {0.5f, 0.5f}, position, {size, size});
    auto& img = obj.addComponent<platform::Image>(sprite);
    // An icon can lie on a button, as the price icon does, so it must let the press through to
    // what is under it.
    img.setRaycastTarget(false);
    // A sprite that is not square is fitted inside the square instead of being stretched to it.
    img.setPreserveAspect(true);
    return img;
}

// Builds one currency's icon and amount and returns them through the two out parameters, so the
// same code fills either pair of fields of the money view. The object names come from `currency`:
// "Dollar" gives "DollarIcon" and "DollarText".
void balance(SceneObject& panel, const std::string& currency,
             const PanelsContent::BalanceLook& look, platform::Ref<platform::Image>& iconOut,
             platform::Ref<platform::Label>& textOut) {
    platform::Image& img = icon(panel, currency + "Icon", look.position, look.iconSize, "");
    // The balance reads from a clear gap right of its icon. Its rectangle hangs from its left
    // edge, so the punch a change plays grows it to the right, away from the icon.
    constexpr float kTextWidth = 260.0f;
    // Measured from the icon's centre: an icon 100 wide ends 50 to the right of it and the text
    // begins at 72, which leaves a gap of 22.
    const glm::vec2 textAt = look.position + glm::vec2(look.iconSize * 0.72f, 0.0f);
    platform::Label& text =
        label(panel, currency + "Text", textAt, {kTextWidth, look.iconSize}, "0", look.textColor,
              look.fontSize, platform::TextAlignment::MiddleLeft);
    // The anchored position says where the pivot goes. Once the pivot is on the left edge, the
    // position is set again so that this edge, not the middle of the rectangle, lands on textAt.
    if (auto* rect = text.object().getComponent<platform::RectTransform>()) {
        rect->setPivot({0.0f, 0.5f});
        rect->setAnchoredPosition(textAt);
    }
    iconOut = img.ref<platform::Image>();
    textOut = text.ref<platform::Label>();
}

// Takes the anchor from the content, unlike label above, so a text can hang from whichever part of
// its parent the content names.
platform::Label& text(SceneObject& parent, const std::string& name,
                      const LevelPanelsContent::TextLook& look) {
    return CanvasWidgets::label(parent, name, look.anchor, look.position, look.size, look.text,
                                look.color, look.fontSize);
}

// A panel built inactive: its transition takes its resting place when it is first shown.
// Its background never catches the pointer, so the buttons on and beside it get every press.
SceneObject& panel(SceneObject& canvas, const std::string& name,
                   const LevelPanelsContent::PanelLook& look) {
    SceneObject& obj = element(canvas, name, look.anchor, look.position, look.size);
    // Comes before the transition is added, so that component goes onto an object that is already
    // inactive.
    obj.setActive(false);
    obj.addComponent<platform::Image>("", look.color).setRaycastTarget(false);
    text(obj, name + "Title", look.title);
    look.transition.ApplyTo(obj.addComponent<UIObjectTransition>());
    return obj;
}

// Shared by the won and the lost panel. Each ends up with a child of the same name, so a search by
// name has to start from the right panel.
void nextLevelButton(SceneObject& panelObj, const PanelsContent::ButtonLook& look) {
    platform::Button& b = button(panelObj, "NextLevelButton", look);
    b.object().addComponent<KestruneUIButtonNextLevel>().button = b.ref<platform::Button>();
}

}  // namespace

// Works from the inside out: a panel's widgets come first, then its view component, and the view
// manager last, because its lists take references to views that must already exist.
PanelsSceneParts buildPanels(const PanelsContent& c) {
    PanelsSceneParts parts;

    platform::Ref<SceneObject> canvasObj = platform::scenes().createObject("Canvas");
    canvasObj->setLayer(platform::Layers::kUI);
    canvasObj->addComponent<platform::RectTransform>();
    auto& canvas = canvasObj->addComponent<platform::Canvas>();
    canvas.setRenderMode(platform::CanvasRenderMode::ScreenSpaceOverlay);
    // Sizes and positions in the content are in units of the reference resolution, which the
    // canvas scales to the real screen. The match value weighs the width's ratio against the
    // height's.
    canvas.setScaleMode(platform::CanvasScaleMode::ScaleWithScreenSize);
    canvas.setReferenceResolution(c.referenceResolution);
    canvas.setMatchWidthOrHeight(c.matchWidthOrHeight);
    parts.canvas = canvasObj;

    // Game panel: the play buttons along the bottom; the shuffle button shares the get-key
    // button's place and starts hidden.
    SceneObject& gamePanelObj = stretched(*canvasObj, "GamePanel");
    platform::Button& getKey = button(gamePanelObj, "GetKeyButton", c.getKeyButton);
    platform::Button& shuffle = button(gamePanelObj, "ShuffleButton", c.shuffleButton);
    shuffle.object().setActive(false);
    {
        // The hint is a child of the shuffle button, so it is hidden and shown together with it.
        // The confirmation component gets the label and both wordings; hintText is the one the
        // label already carries.
        const PanelsContent::HintLook& h = c.shuffleHint;
        platform::Label& hint = label(shuffle.object(), "ShuffleHint", h.position, h.size, h.text,
                                      h.textColor, h.fontSize);
        auto& confirm = shuffle.object().addComponent<ShuffleConfirmation>();
        confirm.hint = hint.ref<platform::Label>();
        confirm.hintText = h.text;
        confirm.confirmText = h.confirmText;
        confirm.confirmSeconds = h.confirmSeconds;
    }
    platform::Button& merge = button(gamePanelObj, "MergeButton", c.mergeButton);

    // The price of the next press sits on the get-key button.
    SceneObject& price = element(getKey.object(), "GetKeyPrice", {0.5f, 0.5f},
                                 c.getKeyPrice.position, c.getKeyPrice.size);
    // Icon and number are placed from the middle of the price. With a price 200 wide and an icon
    // of 40, the icon is centred at -50 and a label 120 wide is centred at 20.
    icon(price, "GetKeyPriceIcon", {-c.getKeyPrice.size.x * 0.25f, 0.0f}, c.getKeyPrice.iconSize,
         c.getKeyPrice.iconSprite);
    platform::Label& priceText =
        label(price, "GetKeyPriceText", {c.getKeyPrice.iconSize * 0.5f, 0.0f},
              {c.getKeyPrice.size.x * 0.6f, c.getKeyPrice.size.y}, "15", c.getKeyPrice.textColor,
              c.getKeyPrice.fontSize);

    // The view sits on the panel object itself, above its three buttons in the hierarchy.
    auto& gamePanel = gamePanelObj.addComponent<GamePanelView>();
    gamePanel.getKeyButton = getKey.ref<platform::Button>();
    gamePanel.mergeButton = merge.ref<platform::Button>();
    gamePanel.shuffleButton = shuffle.ref<platform::Button>();

    // Money panel: both balances across the top.
    SceneObject& moneyObj = element(*canvasObj, "MoneyPanel", c.moneyPanelAnchor,
                                    c.moneyPanelPosition, c.moneyPanelSize);
    moneyObj.addComponent<platform::Image>("", c.moneyPanelColor).setRaycastTarget(false);
    auto& money = moneyObj.addComponent<MoneyPanelView>();
    // The order of the out arguments decides which balance each pair shows: the dollar look goes
    // to the soft currency fields, the gem look to the hard ones.
    balance(moneyObj, "Dollar", c.dollar, money.softCurrencyImage, money.softCurrencyText);
    balance(moneyObj, "Gem", c.gem, money.hardCurrencyImage, money.hardCurrencyText);
    // The price label lies on the get-key button in the game panel, yet the money panel holds it
    // along with the balances.
    money.getKeyPriceText = priceText.ref<platform::Label>();
    money.softCurrencyPrefix = c.softCurrencyPrefix;
    money.hardCurrencyPrefix = c.hardCurrencyPrefix;

    SceneObject& bannerPlace = element(*canvasObj, "ComboBannerPlace", c.comboBanner.anchor,
                                       c.comboBanner.position, c.comboBanner.size);
    // Relies on element having put a RectTransform on the object, since the result is used without
    // a test.
    parts.comboBannerPlace =
        bannerPlace.getComponent<platform::RectTransform>()->ref<platform::RectTransform>();

    platform::Ref<SceneObject> vmObj = platform::scenes().createObject("ViewManager");
    auto& vm = vmObj->addComponent<Kestrune::UIViewManager::ViewManager>();
    vm.views = {gamePanel.ref<Kestrune::UIViewManager::ViewBase>(),
                money.ref<Kestrune::UIViewManager::ViewBase>()};
    // Both views are listed to be shown at start. buildLevelPanels later appends to `views` alone,
    // so its panels are known to the manager without being in this list.
    vm.initialView = vm.views;

    parts.viewManager = vm.ref<Kestrune::UIViewManager::ViewManager>();
    parts.gamePanel = gamePanel.ref<GamePanelView>();
    parts.moneyPanel = money.ref<MoneyPanelView>();
    parts.getKeyButton = getKey.ref<platform::Button>();
    parts.shuffleButton = shuffle.ref<platform::Button>();
    parts.mergeButton = merge.ref<platform::Button>();
    parts.getKeyPriceText = priceText.ref<platform::Label>();
    return parts;
}

// Needs a live canvas in `hud`, which is dereferenced at once. The view manager is tested instead:
// without one the panels are still built and returned, but not registered.
LevelPanelsSceneParts buildLevelPanels(const PanelsSceneParts& hud, const LevelPanelsContent& c) {
    using Kestrune::UIViewManager::ViewBase;
    LevelPanelsSceneParts parts;
    SceneObject& canvas = *hud.canvas;

    // Hangs directly on the canvas, outside the panels, so showing or hiding one of them leaves it
    // alone.
    platform::Label& levelText = text(canvas, "LevelText", c.levelText);
    parts.levelText = levelText.ref<platform::Label>();

    SceneObject& winObj = panel(canvas, "WinPanel", c.winPanel);
    nextLevelButton(winObj, c.winNextLevelButton);
    // The view joins the transition that panel() already put on the same object.
    parts.winPanel = winObj.addComponent<WinPanelView>().ref<WinPanelView>();

    SceneObject& lostObj = panel(canvas, "LostPanel", c.lostPanel);
    platform::Label& lostText = text(lostObj, "LostLevelText", c.lostLevelText);
    platform::Button& reload = button(lostObj, "ReloadLevelButton", c.lostReloadLevelButton);
    // The reload component holds the button of its own object, in the same way as nextLevelButton
    // sets it up.
    reload.object().addComponent<KestruneUIButtonReloadLevel>().button =
        reload.ref<platform::Button>();
    nextLevelButton(lostObj, c.lostNextLevelButton);
    auto& lost = lostObj.addComponent<LostPanelView>();
    // This is the lost panel's own label, separate from the "LevelText" that the UI manager gets
    // below.
    lost.levelText = lostText.ref<platform::Label>();
    parts.lostPanel = lost.ref<LostPanelView>();

    SceneObject& gestureObj = panel(canvas, "GesturePanel", c.gesturePanel);
    parts.gesturePanel = gestureObj.addComponent<GesturePanelView>().ref<GesturePanelView>();

    // The manager's list holds base-class references, hence the conversions.
    if (auto* vm = hud.viewManager.get()) {
        vm->views.push_back(parts.winPanel.as<ViewBase>());
        vm->views.push_back(parts.lostPanel.as<ViewBase>());
        vm->views.push_back(parts.gesturePanel.as<ViewBase>());
    }

    platform::Ref<SceneObject> uiObj = platform::scenes().createObject("UIManager");
    auto& ui = uiObj->addComponent<Managers::UIManager>();
    ui.levelNumberText = parts.levelText;
    parts.uiManager = ui.ref<Managers::UIManager>();
    return parts;
}
