/*
 * Finishes a filled box at its start by re-spacing the occupied lock places and printing the money
 * on its label.
 */
#include "economy/BoxLook.h"

#include <string>

#include "economy/Box.h"
#include "economy/BoxLockLayout.h"
#include "platform/Rendering.h"
#include "platform/SceneObject.h"

void BoxLook::start() {
    Box* box = object().getComponent<Box>();
    if (!box) return;
    std::vector<platform::SceneObject*> filled;
    // A place counts as filled when it has a child, so empty places leave no gaps in the rows.
    for (const auto& place : box->boxLockSlotList)
        if (platform::SceneObject* p = place.get(); p && p->childCount() > 0) filled.push_back(p);
    // The box's front is as tall as its template's places need.
    const float front = BoxLockLayout::FrontFor(static_cast<int>(box->boxLockSlotList.size())).y;
    // One position comes back per filled place, which keeps at[i] below in range. Seven locks in a
    // twelve-place box still use the full 2.72 high front.
    const std::vector<glm::vec2> at = BoxLockLayout::Places(static_cast<int>(filled.size()), front);
    for (size_t i = 0; i < filled.size(); ++i) {
        const glm::vec3 p = filled[i]->localPosition();
        filled[i]->setLocalPosition({at[i].x, at[i].y, p.z});
    }
    if (platform::WorldText* t = moneyText.get())
        t->setText(std::to_string(box->earnedMoneyAmount));
}

void BoxLook::onCloned(const platform::CloneMap& map) {
    moneyText = map.remap(moneyText);
}

std::string BoxLook::describe() const {
    return moneyText ? "money label " + moneyText->text() : "box look";
}
