#include "onboarding/OnboardingSceneBuilder.h"

#include <cmath>
#include <initializer_list>
#include <string>

#include "board/BoardSceneParts.h"
#include "onboarding/OnboardingManager.h"
#include "onboarding/TutorialPanelView.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/Widgets.h"
#include "ui/ViewManager.h"

namespace {

using platform::SceneObject;

const glm::vec4 kPointerColor{1.0f, 0.85f, 0.3f, 1.0f};
const glm::vec4 kPointerTextColor{0.1f, 0.1f, 0.18f, 1.0f};
const glm::vec4 kPointerEdgeColor{0.1f, 0.1f, 0.18f, 0.85f};
const glm::vec4 kCaptionColor{0.06f, 0.08f, 0.16f, 1.0f};
const glm::vec4 kCaptionTextColor{1.0f, 0.97f, 0.86f, 1.0f};

// The local Ref ends with this call, so the returned reference counts on the scene keeping the
// object.
SceneObject& widget(SceneObject& parent, const std::string& name, glm::vec2 position,
                    glm::vec2 size) {
    platform::Ref<SceneObject> obj = platform::scenes().createObject(name);
    obj->setLayer(platform::Layers::kUI);
    obj->setParent(&parent, false);
    auto& rect = obj->addComponent<platform::RectTransform>();
    rect.setSizeDelta(size);
    rect.setAnchoredPosition(position);
    return *obj;
}

// A picture that never catches a press: the buttons and slots under it get every tap.
void shape(SceneObject& parent, const std::string& name, glm::vec2 position, glm::vec2 size,
           glm::vec4 color, float degrees = 0.0f) {
    SceneObject& obj = widget(parent, name, position, size);
    obj.setLocalEulerAngles({0.0f, 0.0f, degrees});
    obj.addComponent<platform::Image>("", color).setRaycastTarget(false);
}

// One look of a pointer: an arrow whose tip is the pointer's own position (the point to tap),
// and behind it a "TAP" tag, on the given side.
void pointerLook(SceneObject& obj, OnboardingManager::PointerSide side) {
    constexpr float kPoint = 34.0f;  // side of the square whose corner is the tip
    constexpr float kEdge = 8.0f;
    const glm::vec2 away = OnboardingManager::Away(side);  // from the tip towards the tag
    const float pointCentre = kPoint * 0.7071f;
    const glm::vec2 tagSize{124.0f, 60.0f};
    const float tagReach = std::abs(away.x) > 0.0f ? tagSize.x * 0.5f : tagSize.y * 0.5f;
    const glm::vec2 pointAt = away * pointCentre;
    const glm::vec2 tagAt = away * (pointCentre * 1.6f + tagReach);
    shape(obj, "PointEdge", pointAt, glm::vec2(kPoint + kEdge), kPointerEdgeColor, 45.0f);
    shape(obj, "TagEdge", tagAt, tagSize + glm::vec2(kEdge), kPointerEdgeColor);
    shape(obj, "Point", pointAt, glm::vec2(kPoint), kPointerColor, 45.0f);
    shape(obj, "Tag", tagAt, tagSize, kPointerColor);
    SceneObject& text = widget(obj, "Text", tagAt, tagSize);
    auto& label = text.addComponent<platform::Label>("TAP");
    label.setColor(kPointerTextColor);
    label.setFontSize(38.0f);
    label.setBold(true);
    label.setAlignment(platform::TextAlignment::MiddleCenter);
}

// A pointer, with its tag on the side of the target where nothing the player must read stands
// (the first side; the tutorial may turn it to another of `sides`). Its object stands wherever
// the tutorial puts it.
platform::Ref<SceneObject> pointer(SceneObject& panel, const std::string& name,
                                   std::initializer_list<OnboardingManager::PointerSide> sides) {
    SceneObject& obj = widget(panel, name, {0.0f, 0.0f}, {0.0f, 0.0f});
    bool first = true;
    for (OnboardingManager::PointerSide side : sides) {
        SceneObject& look =
            widget(obj, OnboardingManager::SideName(side), {0.0f, 0.0f}, {0.0f, 0.0f});
        pointerLook(look, side);
        look.setActive(first);
        first = false;
    }
    obj.setActive(false);
    return obj.ref();
}

// The caption panel: one short line of the step, at the top of the screen between the balances
// and the box, clear of the board and of every pointer's target.
platform::Ref<platform::Label> caption(SceneObject& canvas, platform::Ref<SceneObject>& panelOut) {
    platform::Ref<SceneObject> obj = platform::scenes().createObject("TutorialCaption");
    obj->setLayer(platform::Layers::kUI);
    obj->setParent(&canvas, false);
    obj->addComponent<platform::RectTransform>();  // placed by the manager for the screen's shape
    // It takes the presses made on it: a tap on the words never reaches the board.
    obj->addComponent<platform::Image>("", kCaptionColor);
    SceneObject& text = widget(*obj, "TutorialCaptionText", {0.0f, 0.0f}, {780.0f, 136.0f});
    auto& label = text.addComponent<platform::Label>("");
    label.setColor(kCaptionTextColor);
    label.setFontSize(32.0f);
    label.setBold(true);
    label.setAlignment(platform::TextAlignment::MiddleCenter);
    obj->setActive(false);
    panelOut = obj;
    return label.ref<platform::Label>();
}

}  // namespace

platform::Ref<OnboardingManager> buildOnboarding(const TutorialHud& hud,
                                                 const BoardSceneParts& board,
                                                 const TutorialContent& words) {
    using Side = OnboardingManager::PointerSide;
    platform::Ref<SceneObject> panelObj = platform::scenes().createObject("TutorialPanel");
    panelObj->setLayer(platform::Layers::kUI);
    if (hud.canvas) panelObj->setParent(hud.canvas.get(), false);
    panelObj->addComponent<platform::RectTransform>().stretchToParent();
    auto& panel = panelObj->addComponent<TutorialPanelView>();
    panelObj->setActive(false);
    if (hud.viewManager)
        hud.viewManager->views.push_back(panel.ref<Kestrune::UIViewManager::ViewBase>());

    // Above a slot's top run, into its free blanks (below, under a locked slot's price), below
    // the buttons' captions and prices, left of the box's payout and locks (above the box on a
    // landscape screen, where the board stands on its left).
    platform::Ref<SceneObject> slotPointer =
        pointer(*panelObj, "SlotPointer", {Side::Above, Side::Below});
    platform::Ref<SceneObject> getKeyPointer = pointer(*panelObj, "GetKeyPointer", {Side::Below});
    platform::Ref<SceneObject> mergePointer = pointer(*panelObj, "MergePointer", {Side::Below});
    platform::Ref<SceneObject> boxPointer =
        pointer(*panelObj, "BoxPointer", {Side::Left, Side::Above});
    platform::Ref<SceneObject> captionPanel;
    platform::Ref<platform::Label> captionText;
    if (hud.canvas) captionText = caption(*hud.canvas, captionPanel);

    auto& manager =
        platform::scenes().createObject("OnboardingManager")->addComponent<OnboardingManager>();
    manager.getKeyButton = hud.getKeyButton;
    if (hud.getKeyButton) manager.getKeyButtonTr = hud.getKeyButton->object().ref();
    if (hud.mergeButton) manager.mergeButtonTr = hud.mergeButton->object().ref();
    for (std::size_t i = 0; i < board.slots.size() && i < OnboardingManager::kTutorialSlotCount;
         ++i)
        manager.keySlots.push_back(board.slots[i]);
    manager.SetPointers(slotPointer, getKeyPointer, mergePointer, boxPointer);
    manager.SetCaption(captionPanel, captionText, words);
    return manager.ref<OnboardingManager>();
}
