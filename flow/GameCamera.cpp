#include "flow/GameCamera.h"

#include "board/BoardSceneParts.h"
#include "board/KeySlot.h"
#include "board/KeySlotLock.h"
#include "economy/EconomySceneBuilder.h"
#include "flow/PanelsSceneBuilder.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Widgets.h"
#include "ui/MoneyPanelView.h"

namespace {

// The largest box (twelve locks) at rest, with its locks and rewards, around its place.
constexpr glm::vec3 kBoxHalfSize{3.2f, 1.1f, 1.5f};
// Lifted keys rise this far above their slot.
constexpr float kLiftHeight = 1.5f;

CameraFraming::FramedBox worldBoxOf(const platform::BoxCollider& collider, float extraHeight) {
    glm::vec3 center, edges[3];
    collider.worldBox(center, edges);
    glm::vec3 half(0.0f);
    for (const glm::vec3& e : edges) half += glm::abs(e) * 0.5f;
    center.y += extraHeight * 0.5f;
    half.y += extraHeight * 0.5f;
    return {center, half};
}

}  // namespace

CameraRigParts buildGameCamera(const CameraContent& content, float fieldOfView,
                               const BoardSceneParts& board, const EconomySceneParts& economy,
                               const PanelsSceneParts& hud) {
    CameraRigInput input;
    input.mainCamera = board.camera;
    input.fieldOfView = fieldOfView;
    for (const auto& ref : board.slots) {
        const KeySlot* slot = ref.get();
        if (!slot) continue;
        if (const auto* collider = slot->object().getComponent<platform::BoxCollider>())
            input.boardBoxes.push_back(worldBoxOf(*collider, kLiftHeight));
        if (const KeySlotLock* lock = slot->lockObject.get())
            if (const auto* collider = lock->object().getComponent<platform::BoxCollider>())
                input.boardBoxes.push_back(worldBoxOf(*collider, 0.0f));
    }
    const glm::vec3 boxPlace =
        economy.boxGamePoint ? economy.boxGamePoint->position() : glm::vec3(0.0f);
    input.boxPlace = {boxPlace + glm::vec3(0.0f, kBoxHalfSize.y, 0.0f), kBoxHalfSize};
    for (const auto* button :
         {hud.getKeyButton.get(), hud.shuffleButton.get(), hud.mergeButton.get()})
        if (button)
            if (auto* rect = button->object().getComponent<platform::RectTransform>())
                input.panels.push_back(rect->ref<platform::RectTransform>());
    if (MoneyPanelView* money = hud.moneyPanel.get())
        if (auto* rect = money->object().getComponent<platform::RectTransform>())
            input.panels.push_back(rect->ref<platform::RectTransform>());
    return buildCameraRig(content, input);
}
