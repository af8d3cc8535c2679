#include "board/Key.h"

#include <algorithm>

#include "board/Grid.h"
#include "board/KeySlot.h"
#include "economy/Box.h"
#include "economy/BoxLock.h"
#include "economy/GamePanelView.h"
#include "economy/KeyGenerator.h"
#include "platform/Log.h"
#include "platform/Rendering.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/Tweens.h"
#include "presentation/ParticleManager.h"

using platform::Ease;
using platform::Ref;
using platform::SceneObject;

namespace {

constexpr glm::vec3 kLift{0.f, 1.5f, 0.f};
constexpr float kBlankJumpDuration = 0.2f;
constexpr float kBlankSettleDuration = 0.15f;
constexpr float kLockScaleDuration = 0.25f;
constexpr float kLockRotateDuration = 0.5f;
constexpr float kLockJumpDuration = 0.4f;
constexpr float kLockSettleDuration = 0.1f;
constexpr float kMergeFlightDuration = 0.3f;
constexpr float kMergeRewardDelay = 0.25f;
constexpr float kComboDelay = 0.35f;
// Used only when a key has lost its kind; every catalogue entry sets its own.
constexpr float kFallbackAnimTime = 0.2f;

}  // namespace

void Key::SetKeyData(KeyDataRef _keyData, KeySlot& _keySlot) {
    keyData = std::move(_keyData);
    keySlot = _keySlot.ref<KeySlot>();
    _keySlot.AddKeyToList(*this);
    SetKeyMaterials();
    SetText();
}

void Key::SetKeySlot(KeySlot& _keySlot) {
    keySlot = _keySlot.ref<KeySlot>();
}

void Key::SetKeyMaterials() {
    if (!keyData || !_meshRenderer) return;
    std::vector<platform::Material> materials = _meshRenderer->materials();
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

void Key::KillTween() {
    if (platform::tweens().isTweening(object())) platform::tweens().kill(object(), false);
}

void Key::SelectedAnimation() {
    KillTween();
    const float t = keyData ? keyData->selectedAnimTime : kFallbackAnimTime;
    platform::tweens().move(object(), object().position() + kLift, t).setEase(Ease::OutCubic);
}

void Key::UnSelectedAnimation(bool isLast) {
    KillTween();
    const float t = keyData ? keyData->selectedAnimTime : kFallbackAnimTime;
    Ref<Key> self = ref<Key>();
    platform::tweens()
        .localMove(object(), glm::vec3(0.f), t)
        .setEase(Ease::OutCubic)
        .onComplete([self, isLast] {
            if (!isLast || !self) return;
            if (KeySlot* slot = self->keySlot.get()) slot->isAvailable = true;
        });
}

void Key::GoNewTargetBlank(KeySlot& selectedKeySlot, SceneObject& newParentBlank, bool isLast) {
    KillTween();
    selectedKeySlot.isAvailable = false;
    object().setParent(&newParentBlank, true);
    Ref<Key> self = ref<Key>();
    Ref<KeySlot> selected = selectedKeySlot.ref<KeySlot>();
    platform::tweens()
        .localJump(object(), kLift, 1.5f, 1, kBlankJumpDuration)
        .setEase(Ease::Linear)
        .onComplete([self, selected, isLast] {
            if (!self) return;
            platform::tweens()
                .localMove(self->object(), glm::vec3(0.f), kBlankSettleDuration)
                .setEase(Ease::Linear)
                .onComplete([self, selected, isLast] {
                    if (!isLast || !self) return;
                    if (KeySlot* s = selected.get()) s->isAvailable = true;
                    KeySlot* own = self->keySlot.get();
                    if (!own) return;
                    own->isAvailable = true;
                    Grid::I().CheckKeySlotCompleted(*own);
                });
        });
}

void Key::GoLock(KeySlot& selectedKeySlot, BoxLock& boxLock, bool isLast) {
    KillTween();
    selectedKeySlot.isAvailable = false;
    if (SceneObject* place = boxLock.keyTransform.get())
        object().setParent(place, true);
    else
        object().setParent(&boxLock.object(), true);
    Ref<Key> self = ref<Key>();
    Ref<KeySlot> selected = selectedKeySlot.ref<KeySlot>();
    Ref<BoxLock> lock = boxLock.ref<BoxLock>();
    auto& tw = platform::tweens();
    tw.scale(object(), glm::vec3(0.5f), kLockScaleDuration);
    tw.localRotate(object(), glm::vec3(0.f), kLockRotateDuration);
    tw.localJump(object(), glm::vec3(0.f, 0.75f, 0.f), -2.f, 1, kLockJumpDuration)
        .onComplete([self, selected, lock, isLast] {
            if (!self) return;
            platform::tweens()
                .localMove(self->object(), glm::vec3(0.f), kLockSettleDuration)
                .onComplete([self, selected, lock, isLast] {
                    // Read everything first: the lock's opening destroys it together with this key.
                    BoxLock* l = lock.get();
                    Ref<Box> box = l ? l->myBox : Ref<Box>();
                    if (l) l->MoveBodyMeshAndRotateKey();
                    if (!isLast) return;
                    if (Box* b = box.get(); b && b->IsBoxCompleted()) b->OpenFlap();
                    if (KeySlot* s = selected.get()) s->isAvailable = true;
                    if (self)
                        if (KeySlot* own = self->keySlot.get())
                            Grid::I().CheckKeySlotCompleted(*own);
                });
        });
}

void Key::GoLastSelectedKey(bool isLastKey, bool isLastMergedKeySlot) {
    KeySlot* slot = keySlot.get();
    if (!slot) return;
    Ref<Key> lastSelectedKey;
    for (auto it = slot->selectedKeys.rbegin(); it != slot->selectedKeys.rend() && !lastSelectedKey;
         ++it)
        if (*it) lastSelectedKey = *it;
    if (!lastSelectedKey) lastSelectedKey = ref<Key>();

    KeyGenerator& generator = KeyGenerator::I();
    const int catalogueSize = static_cast<int>(generator.allKeyDataList.size());
    int nextKeyIndex = generator.GetKeyIndex(*lastSelectedKey) + 1;
    if (nextKeyIndex >= catalogueSize) {
        // The highest kind has no next kind: it merges into itself, so the slot still
        // collapses to two keys and pays, and nothing reads past the catalogue.
        nextKeyIndex = std::max(0, catalogueSize - 1);
        if (isLastKey)
            platform::logWarning("Highest key kind merged: the merged keys keep the same kind");
    }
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
            KeyGenerator& gen = KeyGenerator::I();
            for (int blank = 0; blank < 2 && blank < static_cast<int>(s->keyBlanks.size()); ++blank)
                if (SceneObject* b = s->keyBlanks[blank].get())
                    gen.SpawnDefaultKeyForMerge(*s, nextKeyIndex, pos, *b);
            ParticleManager::I().PlayParticle(ParticleType::Merge, pos + glm::vec3(0.f, 2.f, 0.f),
                                              nullptr);
            ParticleManager::spawnMergeRewardFeedback(s->feedBackSpawnTr, gen.incMoneyAmount,
                                                      kMergeRewardDelay);
            if (isLastMergedKeySlot) {
                const int comboCount = s->MergeComboCount();
                ParticleManager::spawnComboFeedback(
                    comboCount, gen.multiMergeBonusMoneyAmount * (comboCount - 1), kComboDelay);
            }
            s->MergeFinished();
            Grid::I().CheckDestroyDeletedKeys();
            s->isAvailable = true;
            if (GamePanelView* panel = gen._gamePanelView.get())
                panel->CheckGetKeyButtonInteractableCondition();
        });
}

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

void Key::onCloned(const platform::CloneMap& map) {
    frontFaceText = map.remap(frontFaceText);
    _meshRenderer = map.remap(_meshRenderer);
}

std::string Key::describe() const {
    return keyData ? "key " + std::to_string(keyData->keyNumber) : "key (no kind)";
}
