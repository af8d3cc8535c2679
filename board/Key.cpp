/*
 * Gives a key its kind and look and plays its flights: lift, drop, jump to another blank, jump
 * into a lock, and merge. The slot starts a flight after the outcome has been decided, and the
 * completion callbacks report back to the slot, the grid and the lock. Callbacks hold Refs and
 * test them, because a key, slot or lock may be gone by the time a tween ends. In a group of
 * flights, the one marked as last triggers the follow-up work for the whole group.
 */
#include "board/Key.h"

#include <algorithm>

#include "board/BoardCues.h"
#include "board/Grid.h"
#include "board/KeyLock.h"
#include "board/KeySlot.h"
#include "economy/KeyGenerator.h"
#include "platform/Log.h"
#include "platform/Rendering.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/Tweens.h"

using platform::Ease;
using platform::Ref;
using platform::SceneObject;

namespace {

constexpr float kBlankJumpDuration = 0.2f;
constexpr float kBlankSettleDuration = 0.15f;
constexpr float kLockScaleDuration = 0.25f;
constexpr float kLockRotateDuration = 0.5f;
constexpr float kLockJumpDuration = 0.4f;
constexpr float kLockSettleDuration = 0.1f;
constexpr float kMergeFlightDuration = 0.3f;
// Used only when a key has lost its kind; every catalogue entry sets its own.
constexpr float kFallbackAnimTime = 0.2f;

}  // namespace

// keyData has to be set first, since joining the slot, the materials and the label all depend on
// the kind.
void Key::SetKeyData(KeyDataRef _keyData, KeySlot& _keySlot) {
    keyData = std::move(_keyData);
    keySlot = _keySlot.ref<KeySlot>();
    _keySlot.AddKeyToList(*this);  // also marks the slot's keys changed, the kind too
    SetKeyMaterials();
    SetText();
}

// Changes only the key's link to its slot. The caller moves the key between the slots' lists, as
// ReceivedKeyTransfer does.
void Key::SetKeySlot(KeySlot& _keySlot) {
    keySlot = _keySlot.ref<KeySlot>();
}

void Key::SetKeyMaterials() {
    if (!keyData || !_meshRenderer) return;
    std::vector<platform::Material> materials = _meshRenderer->materials();
    // A mesh with fewer than two materials is widened first, so that both writes below stay in
    // range.
    if (materials.size() < 2) materials.resize(2);
    materials[0] = keyData->keyOutsideMaterial;
    materials[1] = keyData->keyInsideMaterial;
    _meshRenderer->setMaterials(std::move(materials));
    _meshRenderer->setMesh(keyData->meshName);
}

void Key::SetText() {
    if (!keyData) {
        platform::logError("keyData Null");
        return;
    }
    if (!frontFaceText) return;
    frontFaceText->setText(std::to_string(keyData->keyNumber));
    frontFaceText->setColor(keyData->keyInsideMaterial.color);
}

// Called at the start of the lift, the drop and both jumps, so that an older tween does not pull
// the key towards its previous goal.
void Key::KillTween() {
    if (platform::tweens().isTweening(object())) platform::tweens().kill(object(), false);
}

void Key::SelectedAnimation() {
    KillTween();
    const float t = keyData ? keyData->selectedAnimTime : kFallbackAnimTime;
    // The goal is relative to where the key is now, so lifting an already lifted key would raise
    // it by kLift a second time. MergeKeyRoutine avoids that by not selecting the run again.
    platform::tweens().move(object(), object().position() + kLift, t).setEase(Ease::OutCubic);
}

void Key::UnSelectedAnimation(bool isLast) {
    KillTween();
    const float t = keyData ? keyData->selectedAnimTime : kFallbackAnimTime;
    // The slot is busy while this drop runs; its end needs no call of its own.
    (void)isLast;
    // The key is a child of its blank, so local zero is its seat however high it was hovering.
    platform::tweens().localMove(object(), glm::vec3(0.f), t).setEase(Ease::OutCubic);
}

// The key becomes a child of the new blank before it takes off, so the blank counts as occupied at
// once and the next key looking for a free blank gets another one. The jump takes 0.2 s and the
// settling 0.15 s, so a key lands 0.35 s after it sets off.
void Key::GoNewTargetBlank(KeySlot& selectedKeySlot, SceneObject& newParentBlank, bool isLast) {
    KillTween();
    // Both slots stay busy while this flight runs (the source keeps it among its departing keys).
    object().setParent(&newParentBlank, true);
    Ref<Key> self = ref<Key>();
    Ref<KeySlot> source = selectedKeySlot.ref<KeySlot>();
    platform::tweens()
        .localJump(object(), kLift, 1.5f, 1, kBlankJumpDuration)
        .setEase(Ease::Linear)
        .onComplete([self, source, isLast] {
            if (!self) return;
            platform::tweens()
                .localMove(self->object(), glm::vec3(0.f), kBlankSettleDuration)
                .setEase(Ease::Linear)
                .onComplete([self, source, isLast] {
                    if (!self) return;
                    BoardCues::OnKeyLanded(self->object().position());
                    if (KeySlot* s = source.get()) s->KeyArrived(*self);
                    if (!isLast) return;
                    // Checks the slot the key now belongs to, not the source, which is why
                    // SetKeySlot has to come before this flight.
                    if (KeySlot* own = self->keySlot.get()) Grid::I().CheckKeySlotCompleted(*own);
                });
        });
}

// The jump (0.4 s) and the settling (0.1 s) together last as long as the rotation (0.5 s), so the
// key stops turning as it comes to rest in the lock.
void Key::GoLock(KeySlot& selectedKeySlot, KeyLock& boxLock, bool isLast) {
    KillTween();
    object().setParent(&boxLock.KeyPlace(), true);
    Ref<Key> self = ref<Key>();
    Ref<KeySlot> selected = selectedKeySlot.ref<KeySlot>();
    Ref<KeyLock> lock = boxLock.ref<KeyLock>();
    auto& tw = platform::tweens();
    tw.scale(object(), glm::vec3(0.5f), kLockScaleDuration);
    tw.localRotate(object(), glm::vec3(0.f), kLockRotateDuration);
    tw.localJump(object(), glm::vec3(0.f, 0.75f, 0.f), -2.f, 1, kLockJumpDuration)
        .onComplete([self, selected, lock, isLast] {
            if (!self) return;
            platform::tweens()
                .localMove(self->object(), glm::vec3(0.f), kLockSettleDuration)
                .onComplete([self, selected, lock, isLast] {
                    // Read first: the lock's opening destroys it together with this key.
                    KeyLock* l = lock.get();
                    // In its lock the key is the box's: what the lock does with it next is no
                    // longer a flight of the slot.
                    if (KeySlot* s = selected.get()) s->KeyArrived(*self);
                    // Each lock a feed fills rings a step higher than the one before.
                    BoardCues::OnLockFed(l ? l->KeyFed() : 1, self->object().position());
                    // Comes after the cue, which still needs the key's position. From here on only
                    // the captured flag and slot are used, not the key.
                    if (l) l->KeySettled(isLast);
                    if (!isLast) return;
                    if (KeySlot* s = selected.get()) Grid::I().CheckKeySlotCompleted(*s);
                });
        });
}

void Key::GoLastSelectedKey(bool isLastKey, bool isLastMergedKeySlot) {
    KeySlot* slot = keySlot.get();
    if (!slot) return;
    // The selection is stored from the top key down, so the last living entry is the bottom key of
    // the run. If none is left, the key merges where it stands.
    Ref<Key> lastSelectedKey;
    for (auto it = slot->selectedKeys.rbegin(); it != slot->selectedKeys.rend() && !lastSelectedKey;
         ++it)
        if (*it) lastSelectedKey = *it;
    if (!lastSelectedKey) lastSelectedKey = ref<Key>();

    // The kind the rules decided for this merge (the highest kind merges into itself).
    const int nextKeyIndex = slot->MergeResultKind();
    if (isLastKey && nextKeyIndex == KeyGenerator::I().GetKeyIndex(*lastSelectedKey))
        platform::logWarning("Highest key kind merged: the merged keys keep the same kind");
    // Kept by value because the bottom key destroys itself on landing too, and the new keys still
    // need a starting point after that.
    const glm::vec3 startTarget = lastSelectedKey->object().position();

    Ref<Key> self = ref<Key>();
    Ref<KeySlot> ownSlot = slot->ref<KeySlot>();
    // The run squashes into its bottom key: only that key keeps its number on show.
    if (lastSelectedKey.get() != this && frontFaceText) frontFaceText->setAlpha(0.0f);
    platform::tweens()
        .move(object(), startTarget, kMergeFlightDuration)
        .setEase(Ease::OutQuart)
        .onComplete([self, ownSlot, lastSelectedKey, nextKeyIndex, startTarget, isLastKey,
                     isLastMergedKeySlot] {
            if (!self) return;
            self->DestroyToMerge(*self);
            if (!isLastKey) return;
            KeySlot* s = ownSlot.get();
            if (!s) return;
            const glm::vec3 pos =
                lastSelectedKey ? lastSelectedKey->object().position() : startTarget;
            // However many keys merged, the result is at most two new ones, in blanks 0 and 1. A
            // slot with a single blank gets one.
            KeyGenerator& gen = KeyGenerator::I();
            for (int blank = 0; blank < 2 && blank < static_cast<int>(s->keyBlanks.size()); ++blank)
                if (SceneObject* b = s->keyBlanks[blank].get())
                    gen.SpawnDefaultKeyForMerge(*s, nextKeyIndex, pos, *b);
            BoardCues::OnMergeLanded(pos);
            s->ShowMergeReward(isLastMergedKeySlot);
            s->MergeFinished();
            Grid::I().CheckDestroyDeletedKeys();
            BoardCues::OnFreeBlanksChanged();
        });
}

// The key leaves both lists before the completion check, so the grid judges the slot without it,
// and its tween is stopped before its object is destroyed.
void Key::DestroyToMerge(Key& key) {
    KeySlot* slot = keySlot.get();
    if (slot) {
        slot->RemoveKeyFromList(key);
        slot->RemoveKeyFromSelectedList(key);
        Grid::I().CheckKeySlotCompleted(*slot);
    }
    KillTween();
    platform::scenes().destroy(key.object());
}

// Points the clone at its own label and mesh renderer. The kind and the slot link are not touched
// here; SetKeyData sets both.
void Key::onCloned(const platform::CloneMap& map) {
    frontFaceText = map.remap(frontFaceText);
    _meshRenderer = map.remap(_meshRenderer);
}

std::string Key::describe() const {
    return keyData ? "key " + std::to_string(keyData->keyNumber) : "key (no kind)";
}
