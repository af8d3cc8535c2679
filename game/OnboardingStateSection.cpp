/*
 * Turns the tutorial's current state into JSON for the state dump. While the component lives, its
 * static Collect stays registered under the section name, and each call reads the existing
 * OnboardingManager afresh, with the local helper describing each on-screen pointer.
 */
#include "game/OnboardingStateSection.h"

#include "board/KeySlot.h"
#include "onboarding/OnboardingManager.h"
#include "platform/SceneObject.h"
#include "platform/Screen.h"
#include "platform/StateSections.h"

namespace {

using nlohmann::json;

// Gives null for a pointer the manager lacks; a hidden one still reports its position. The y is
// flipped to count from the top: on a screen 1000 high, y 200 becomes 800.
json pointer(const OnboardingManager& m, const char* which) {
    const platform::SceneObject* p = m.Pointer(which);
    if (!p) return nullptr;
    const glm::vec3 at = p->position();
    const float height = static_cast<float>(platform::screen().height());
    return {{"active", p->activeInHierarchy()}, {"position", {at.x, height - at.y}}};
}

}  // namespace

json OnboardingStateSection::Collect() {
    const OnboardingManager* m = OnboardingManager::Existing();
    if (!m) return nullptr;
    json slots = json::array();
    for (const auto& ref : m->keySlots) {
        const KeySlot* slot = ref.get();
        // An empty reference still adds a null, so later slots keep their tutorial index.
        if (!slot) {
            slots.push_back(nullptr);
            continue;
        }
        slots.push_back(
            {{"name", slot->object().name()}, {"acceptsTaps", m->SlotAcceptsTaps(*slot)}});
    }
    const KeySlot* over = m->PointedSlot();
    const platform::SceneObject* slotPointer = m->Pointer("slot");
    // A pointed slot alone is not enough: slotPointerOver stays null unless the pointer is also
    // active in the hierarchy.
    const bool slotPointerShown = slotPointer && slotPointer->activeInHierarchy();
    return {
        {"completed", m->isOnboardCompleted},
        {"step", m->CurrentStep()},
        {"panelShown", m->IsPanelShown()},
        {"slots", slots},
        {"boxAcceptsTaps", m->BoxAcceptsTaps()},
        {"pointers",
         {{"slot", pointer(*m, "slot")},
          {"merge", pointer(*m, "merge")},
          {"getKey", pointer(*m, "getKey")},
          {"box", pointer(*m, "box")}}},
        {"slotPointerOver", over && slotPointerShown ? json(over->object().name()) : json(nullptr)},
        {"caption", m->CaptionShown().empty() ? json(nullptr) : json(m->CaptionShown())},
        {"refusedTaps", m->RefusedTaps()}};
}

void OnboardingStateSection::awake() {
    platform::stateSections().add(kSectionName, &OnboardingStateSection::Collect);
}

void OnboardingStateSection::onDestroy() {
    platform::stateSections().remove(kSectionName);
}
