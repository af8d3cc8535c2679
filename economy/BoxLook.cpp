/*
 * Sets out the lock places on a box's front and writes the box's money on its label. Both layout
 * paths take the occupied places from Filled and their targets from BoxLockLayout: start puts them
 * there at once, while CloseUp slides them over when a lock leaves. The places and the amount come
 * from the Box component; without one, nothing moves.
 */
#include "economy/BoxLook.h"

#include <string>

#include "economy/Box.h"
#include "economy/BoxLockLayout.h"
#include "platform/Rendering.h"
#include "platform/SceneObject.h"
#include "platform/Tweens.h"

// A place counts as filled while it has a child. The opened lock may still hang on its place, so
// that place is left out by pointer; nullptr leaves out none.
std::vector<platform::SceneObject*> BoxLook::Filled(const platform::SceneObject* leaving) const {
    std::vector<platform::SceneObject*> filled;
    const Box* box = object().getComponent<Box>();
    if (!box) return filled;
    for (const auto& place : box->boxLockSlotList)
        if (platform::SceneObject* p = place.get(); p && p != leaving && p->childCount() > 0)
            filled.push_back(p);
    return filled;
}

float BoxLook::FrontHeight() const {
    // The box's front is as tall as its template's places need.
    const Box* box = object().getComponent<Box>();
    // Counts the empty places too, so the rows stay centred on the same front as locks leave.
    return box ? BoxLockLayout::FrontFor(static_cast<int>(box->boxLockSlotList.size())).y : 0.0f;
}

void BoxLook::CloseUp(const platform::SceneObject* leaving) {
    const std::vector<platform::SceneObject*> filled = Filled(leaving);
    const std::vector<glm::vec2> at =
        BoxLockLayout::Places(static_cast<int>(filled.size()), FrontHeight());
    for (size_t i = 0; i < filled.size(); ++i) {
        const glm::vec3 p = filled[i]->localPosition();
        const glm::vec3 to{at[i].x, at[i].y, p.z};
        if (glm::distance(p, to) < 1e-4f) continue;
        // An earlier slide may still be running towards an older target and would pull against
        // this one.
        platform::tweens().kill(*filled[i]);
        platform::tweens()
            .localMove(*filled[i], to, kCloseUpSeconds)
            .setEase(platform::Ease::OutCubic);
    }
}

void BoxLook::start() {
    Box* box = object().getComponent<Box>();
    if (!box) return;
    const std::vector<platform::SceneObject*> filled = Filled(nullptr);
    const std::vector<glm::vec2> at =
        BoxLockLayout::Places(static_cast<int>(filled.size()), FrontHeight());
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
