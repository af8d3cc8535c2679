/*
 * Turns a press into an action on whatever board object lies under the pointer. A ray picks the
 * object and its components choose the branch: a key slot gets its run lifted or becomes the
 * target of a move, a slot lock is asked to unlock, and a feed target sends the lifted run to the
 * box. selectedKeySlot links two taps: the first sets it and the second reads it in CheckMerge.
 * The slots read it too, when they work out whether they are moving.
 */
#include "board/InputManager.h"

#include <algorithm>

#include "board/BoardCues.h"
#include "board/FeedTarget.h"
#include "board/Grid.h"
#include "board/KeySlot.h"
#include "board/KeySlotLock.h"
#include "platform/Adverts.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Widgets.h"
#include "rules/Moves.h"

void InputManager::update() {
    // Only a press casts a ray: most frames have none.
    if (!platform::input().pointerDown()) return;
    if (heldByLevelPanel) return;
    // One press, one receiver: a press that a button, panel, switch or field took, or one made
    // while an advert covers the game, never reaches the board behind it.
    if (platform::services().adverts && platform::adverts().isShowing()) return;
    if (platform::services().ui && platform::ui().isPointerOverUi()) return;
    platform::Camera* camera = platform::Camera::main();
    if (!camera) return;
    const platform::Ray ray = camera->screenPointToRay(platform::input().pointerPosition());
    hit = platform::physics().raycast(ray, kRayDistance, _layerMask);
    if (!hit) return;
    platform::SceneObject* target = hit->object();
    if (!target) return;

    if (KeySlot* slot = target->getComponent<KeySlot>()) {
        if (!slot->isUnlocked) return;
        if (!selectedKeySlot) {
            if (!slot->IsAvailable()) return;
            // Recorded before Select lifts the run, because KeySlot::IsMoving overlooks the tweens
            // of lifted keys only for the slot stored here. Without it the rising run would make
            // its own slot busy, and a quick second tap on it would be ignored.
            selectedKeySlot = slot->ref<KeySlot>();
            if (slot->SlotCompletelyEmpty())
                selectedKeySlot = nullptr;
            else {
                slot->Select();
                BoardCues::OnRunLifted(slot->object());
            }
        } else if (slot->IsAvailable()) {
            // Reached only when the tapped slot is at rest; a tap on a busy one is dropped and the
            // run stays lifted for another try.
            CheckMerge(*slot);
        }
    } else if (KeySlotLock* lock = target->getComponent<KeySlotLock>()) {
        platform::log("CLICKED SLOT LOCK");
        lock->Unlock();
    } else if (target->getComponent<FeedTarget>()) {
        if (KeySlot* selected = selectedKeySlot.get()) selected->KeysGoUnlock();
    }
}

void InputManager::CheckMerge(KeySlot& newSelectedKeySlot) {
    platform::log("CHECK MERGE");
    KeySlot* selected = selectedKeySlot.get();
    if (!selected) return;
    // The rules say what the tap means; this only plays it.
    Grid& grid = Grid::I();
    const rules::MoveVerdict verdict = rules::CheckMove(
        grid.Model(), grid.IndexOfKeySlot(*selected), grid.IndexOfKeySlot(newSelectedKeySlot));
    using Verdict = rules::MoveVerdict::Kind;
    switch (verdict.kind) {
        case Verdict::SameSlot:
            BoardCues::OnRunPutBack(selected->object());
            static_cast<IInteractable&>(*selected).UnSelect();
            selectedKeySlot = nullptr;
            platform::log("1");
            break;
        case Verdict::TargetFull:
        case Verdict::Invalid:
            BoardCues::OnMoveRefused(selected->object(), newSelectedKeySlot.object().position());
            selected->UnSelect();
            selectedKeySlot = nullptr;
            platform::log("2");
            break;
        case Verdict::Mismatch:
            BoardCues::OnMoveRefused(selected->object(), newSelectedKeySlot.object().position());
            selected->UnSelect();
            selectedKeySlot = nullptr;
            platform::log("3");
            break;
        case Verdict::Accepted: {
            // Read before the transfer starts, since arriving keys become children of the blanks
            // and the slot would no longer count as empty.
            const bool ontoKeys = !newSelectedKeySlot.SlotCompletelyEmpty();
            BoardCues::OnRunMoved(newSelectedKeySlot.object());
            // The selection is not cleared in this branch because GetTheKeys does that itself once
            // the move is decided.
            newSelectedKeySlot.GetTheKeys(*selected);
            platform::log(ontoKeys ? "4" : "5");
            break;
        }
    }
}

void InputManager::UnselectUncompletedKeySlot() {
    KeySlot* selected = selectedKeySlot.get();
    const auto& completed = Grid::I().completedKeySlotList;
    // With nothing selected this is false, and the call below then does nothing harmful: it skips
    // the drop and stores null again.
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

// Forgets the selection without dropping the run, for callers that settle themselves what becomes
// of the lifted keys, such as a transfer, a feed or a refill.
void InputManager::SetSelectedSlotNull() {
    selectedKeySlot = nullptr;
}

std::string InputManager::describe() const {
    return selectedKeySlot ? "selected " + selectedKeySlot->object().name() : "nothing selected";
}
