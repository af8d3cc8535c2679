#include "onboarding/OnboardingSceneBuilder.h"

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

// A pointer: a "TAP" tag with a point below it whose tip is the pointer's own position (the
// point to tap). Its object stands wherever the tutorial puts it.
platform::Ref<SceneObject> pointer(SceneObject& panel, const std::string& name) {
    SceneObject& obj = widget(panel, name, {0.0f, 0.0f}, {0.0f, 0.0f});
    constexpr float kPoint = 56.0f;  // side of the square whose lower corner is the tip
    constexpr float kEdge = 10.0f;
    const float pointCentre = kPoint * 0.7071f;
    const glm::vec2 tagSize{150.0f, 72.0f};
    const glm::vec2 tagAt{0.0f, pointCentre + tagSize.y * 0.5f};
    shape(obj, "PointEdge", {0.0f, pointCentre}, glm::vec2(kPoint + kEdge), kPointerEdgeColor,
          45.0f);
    shape(obj, "TagEdge", tagAt, tagSize + glm::vec2(kEdge), kPointerEdgeColor);
    shape(obj, "Point", {0.0f, pointCentre}, glm::vec2(kPoint), kPointerColor, 45.0f);
    shape(obj, "Tag", tagAt, tagSize, kPointerColor);
    SceneObject& text = widget(obj, "Text", tagAt, tagSize);
    auto& label = text.addComponent<platform::Label>("TAP");
    label.setColor(kPointerTextColor);
    label.setFontSize(46.0f);
    label.setBold(true);
    label.setAlignment(platform::TextAlignment::MiddleCenter);
    obj.setActive(false);
    return obj.ref();
}

}  // namespace

platform::Ref<OnboardingManager> buildOnboarding(const TutorialHud& hud,
                                                 const BoardSceneParts& board) {
    platform::Ref<SceneObject> panelObj = platform::scenes().createObject("TutorialPanel");
    panelObj->setLayer(platform::Layers::kUI);
    if (hud.canvas) panelObj->setParent(hud.canvas.get(), false);
    panelObj->addComponent<platform::RectTransform>().stretchToParent();
    auto& panel = panelObj->addComponent<TutorialPanelView>();
    panelObj->setActive(false);
    if (hud.viewManager)
        hud.viewManager->views.push_back(panel.ref<Kestrune::UIViewManager::ViewBase>());

    platform::Ref<SceneObject> slotPointer = pointer(*panelObj, "SlotPointer");
    platform::Ref<SceneObject> getKeyPointer = pointer(*panelObj, "GetKeyPointer");
    platform::Ref<SceneObject> mergePointer = pointer(*panelObj, "MergePointer");
    platform::Ref<SceneObject> boxPointer = pointer(*panelObj, "BoxPointer");

    auto& manager =
        platform::scenes().createObject("OnboardingManager")->addComponent<OnboardingManager>();
    manager.getKeyButton = hud.getKeyButton;
    if (hud.getKeyButton) manager.getKeyButtonTr = hud.getKeyButton->object().ref();
    if (hud.mergeButton) manager.mergeButtonTr = hud.mergeButton->object().ref();
    for (std::size_t i = 0; i < board.slots.size() && i < OnboardingManager::kTutorialSlotCount;
         ++i)
        manager.keySlots.push_back(board.slots[i]);
    manager.SetPointers(slotPointer, getKeyPointer, mergePointer, boxPointer);
    return manager.ref<OnboardingManager>();
}
