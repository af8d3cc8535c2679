#include "board/InputManager.h"

#include <algorithm>

#include "board/Grid.h"
#include "board/KeySlot.h"
#include "board/KeySlotLock.h"
#include "economy/Box.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "presentation/HapticManager.h"
#include "presentation/TapFeedback.h"

using KestruneHapticManager::HapticManager;

void InputManager::update() {
    platform::Camera* camera = platform::Camera::main();
    if (!camera) return;
    const platform::Ray ray = camera->screenPointToRay(platform::input().pointerPosition());
    if (!platform::input().pointerDown()) return;
    hit = platform::physics().raycast(ray, kRayDistance, _layerMask);
    if (!hit) return;
    platform::SceneObject* target = hit->object();
    if (!target) return;

    if (KeySlot* slot = target->getComponent<KeySlot>()) {
        if (!slot->isUnlocked) return;
        if (!selectedKeySlot) {
            if (!slot->isAvailable) return;
            selectedKeySlot = slot->ref<KeySlot>();
            if (slot->SlotCompletelyEmpty())
                selectedKeySlot = nullptr;
            else
                slot->Select();
        } else if (slot->isAvailable) {
            CheckMerge(*slot);
        }
    } else if (KeySlotLock* lock = target->getComponent<KeySlotLock>()) {
        platform::log("CLICKED SLOT LOCK");
        lock->Unlock();
    } else if (target->getComponent<Box>()) {
        if (KeySlot* selected = selectedKeySlot.get()) selected->KeysGoUnlock();
    }
}

void InputManager::CheckMerge(KeySlot& newSelectedKeySlot) {
    platform::log("CHECK MERGE");
    KeySlot* selected = selectedKeySlot.get();
    if (!selected) return;
    HapticManager& haptics = HapticManager::I();
    if (&newSelectedKeySlot == selected) {
        haptics.Haptic("Soft");
        static_cast<IInteractable&>(*selected).UnSelect();
        selectedKeySlot = nullptr;
        platform::log("1");
    } else if (newSelectedKeySlot.SlotCompletelyFull()) {
        haptics.Haptic("Fail");
        TapFeedback::Shake(selected->object());
        selected->UnSelect();
        selectedKeySlot = nullptr;
        platform::log("2");
    } else if (!newSelectedKeySlot.SlotCompletelyEmpty() &&
               !newSelectedKeySlot.DoTheKeysMatch(*selected)) {
        haptics.Haptic("Fail");
        TapFeedback::Shake(selected->object());
        selected->UnSelect();
        selectedKeySlot = nullptr;
        platform::log("3");
    } else if (!newSelectedKeySlot.SlotCompletelyEmpty()) {
        haptics.Haptic("Medium");
        newSelectedKeySlot.GetTheKeys(*selected);
        platform::log("4");
    } else {
        haptics.Haptic("Medium");
        newSelectedKeySlot.GetTheKeys(*selected);
        platform::log("5");
    }
}

void InputManager::UnselectUncompletedKeySlot() {
    KeySlot* selected = selectedKeySlot.get();
    const auto& completed = Grid::I().completedKeySlotList;
    const bool isCompleted = selected && std::any_of(completed.begin(), completed.end(),
                                                     [selected](const platform::Ref<KeySlot>& s) {
                                                         return s.get() == selected;
                                                     });
    if (!isCompleted) SetSelectedKeySlotUnSelect();
}

void InputManager::SetSelectedKeySlotUnSelect() {
    if (KeySlot* selected = selectedKeySlot.get()) selected->UnSelect();
    selectedKeySlot = nullptr;
}

void InputManager::SetSelectedSlotNull() {
    selectedKeySlot = nullptr;
}

std::string InputManager::describe() const {
    return selectedKeySlot ? "selected " + selectedKeySlot->object().name() : "nothing selected";
}
