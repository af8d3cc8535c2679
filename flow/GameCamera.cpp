#include "flow/GameCamera.h"

#include "board/BoardSceneParts.h"
#include "board/KeySlot.h"
#include "board/KeySlotLock.h"
#include "economy/BoxGenerator.h"
#include "economy/EconomySceneBuilder.h"
#include "flow/PanelsSceneBuilder.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Widgets.h"
#include "ui/MoneyPanelView.h"

namespace {

// Room beyond a box's collider: the padlocks hang in front of its face, the rewards stand on it.
constexpr float kLocksInFront = 0.65f;
constexpr float kRewardsAbove = 0.0f;
// Lifted keys rise this far above their slot.
constexpr float kLiftHeight = 1.5f;

// A slot runs away from the camera, so its picture narrows with distance: framed as one box its
// bounds on the screen would take in much of the table beside its far end. It is framed as a few
// boxes along its length, whose bounds follow its outline.
constexpr int kPiecesAlong = 4;

void addWorldBoxOf(std::vector<CameraFraming::FramedBox>& out,
                   const platform::BoxCollider& collider, float extraHeight) {
    glm::vec3 center, edges[3];
    collider.worldBox(center, edges);
    glm::vec3 half(0.0f);
    for (const glm::vec3& e : edges) half += glm::abs(e) * 0.5f;
    center.y += extraHeight * 0.5f;
    half.y += extraHeight * 0.5f;
    const float length = half.z * 2.0f / kPiecesAlong;
    for (int i = 0; i < kPiecesAlong; ++i)
        out.push_back({{center.x, center.y, center.z - half.z + length * (i + 0.5f)},
                       {half.x, half.y, length * 0.5f}});
}

}  // namespace

CameraFraming::FramedBox LargestBoxAround(const EconomySceneParts& economy, glm::vec3 place) {
    // The largest of the templates, as its collider holds its body and closed lid.
    glm::vec3 size(0.0f), centre(0.0f);
    if (const BoxGenerator* boxes = economy.boxGenerator.get())
        for (const auto& box : boxes->boxTypeList)
            if (const auto* collider = box ? box->getComponent<platform::BoxCollider>() : nullptr)
                if (collider->size().x * collider->size().y > size.x * size.y) {
                    size = collider->size();
                    centre = collider->center();
                }
    glm::vec3 half = size * 0.5f + glm::vec3(0.0f, kRewardsAbove * 0.5f, kLocksInFront * 0.5f);
    return {place + centre + glm::vec3(0.0f, kRewardsAbove * 0.5f, -kLocksInFront * 0.5f), half};
}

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
            addWorldBoxOf(input.boardBoxes, *collider, kLiftHeight);
        if (const KeySlotLock* lock = slot->lockObject.get())
            if (const auto* collider = lock->object().getComponent<platform::BoxCollider>())
                addWorldBoxOf(input.boardBoxes, *collider, 0.0f);
    }
    const glm::vec3 boxPlace =
        economy.boxGamePoint ? economy.boxGamePoint->position() : glm::vec3(0.0f);
    input.boxPlace = LargestBoxAround(economy, boxPlace);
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
