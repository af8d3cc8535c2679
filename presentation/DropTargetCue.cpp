/*
 * Lights the slots and padlocks that would accept the lifted run. Each update works out both lists
 * of indices from the board rules and the current box, then compares them with what is already
 * lit. Only when something differs are the old lights hidden and the new ones shown. SlotLight and
 * LockLight build a light under its target on first use and find it again later, so Clear just
 * hides lights and forgets them.
 */
#include "presentation/DropTargetCue.h"

#include <algorithm>
#include <sstream>

#include "board/Grid.h"
#include "board/InputManager.h"
#include "board/KeySlot.h"
#include "economy/Box.h"
#include "economy/BoxGenerator.h"
#include "economy/BoxLock.h"
#include "economy/BoxLockLayout.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "rules/BoxSequence.h"
#include "rules/Moves.h"

using platform::Ref;
using platform::SceneObject;

namespace {

constexpr const char* kLightName = "AcceptLight";
// A warm light, the lifted run's outline colour: the targets read as belonging to it.
constexpr glm::vec4 kRimColor{1.0f, 0.9f, 0.5f, 1.0f};
constexpr glm::vec4 kWashColor{1.0f, 0.93f, 0.6f, 0.2f};
// Paler on the box, so it shows beside yellow and orange padlocks too.
constexpr glm::vec4 kPlateColor{1.0f, 0.98f, 0.84f, 1.0f};

// A tap reaches it: the tutorial may hold a slot or the box out of play by its collider.
bool takesTaps(const SceneObject& o) {
    const auto* collider = o.getComponent<platform::BoxCollider>();
    return collider && collider->enabled();
}

void addPiece(SceneObject& parent, const std::string& name, glm::vec4 color, glm::vec3 at,
              glm::vec3 scale) {
    Ref<SceneObject> o = platform::scenes().createObject(name);
    o->setParent(&parent, false);
    o->setLocalPosition(at);
    o->setLocalScale(scale);
    o->addComponent<platform::MeshRenderer>(
        "cube", std::vector<platform::Material>{platform::Material{name, color}});
}

// The target's light, made hidden and empty when it has none yet (then `fresh` is set).
SceneObject& lightOn(SceneObject& target, bool& fresh) {
    fresh = false;
    if (SceneObject* light = target.findChild(kLightName)) return *light;
    Ref<SceneObject> light = platform::scenes().createObject(kLightName);
    light->setParent(&target, false);
    // Hidden until update switches it on, so the caller can add the pieces first.
    light->setActive(false);
    fresh = true;
    return *light;
}

}  // namespace

SceneObject& DropTargetCue::SlotLight(KeySlot& slot) {
    SceneObject& o = slot.object();
    bool fresh = false;
    SceneObject& light = lightOn(o, fresh);
    if (!fresh) return light;
    // Round the tray, the slot's collider giving its length: a rim just outside its edges and
    // a faint wash over its floor.
    const auto* collider = o.getComponent<platform::BoxCollider>();
    // A collider 5.1 long gives a length of 5.0, a rim of 5.06 and a wash of 4.9: the rim reaches
    // 0.03 past each end and the wash stops 0.05 short. Without a collider, a length of 6 centred
    // on the slot is used.
    const float length = collider ? collider->size().z - 0.1f : 6.0f;
    const float middle = collider ? collider->center().z : 0.0f;
    addPiece(light, "AcceptRim", kRimColor, {0.0f, -0.1f, middle}, {1.36f, 0.08f, length + 0.06f});
    addPiece(light, "AcceptWash", kWashColor, {0.0f, -0.005f, middle},
             {1.2f, 0.02f, length - 0.1f});
    return light;
}

SceneObject& DropTargetCue::LockLight(BoxLock& lock) {
    bool fresh = false;
    SceneObject& light = lightOn(lock.object(), fresh);
    if (!fresh) return light;
    // A plate on the box's front behind the padlock, showing round it.
    const glm::vec3 size = BoxLockLayout::kLockSize;
    const float high = BoxLockLayout::kBelow + BoxLockLayout::kAbove;
    // The height is the middle of the span from kBelow under the lock to kAbove over it: 0.3 below
    // and 0.5 above would give 0.1. Each side grows by 0.1 in all but stays 0.04 under the
    // spacing, so plates that far apart do not touch.
    addPiece(light, "AcceptPlate", kPlateColor,
             {0.0f, (BoxLockLayout::kAbove - BoxLockLayout::kBelow) * 0.5f, 0.27f},
             {std::min(size.x + 0.1f, BoxLockLayout::kSpacing - 0.04f),
              std::min(high + 0.1f, BoxLockLayout::kRowSpacing - 0.04f), 0.04f});
    return light;
}

void DropTargetCue::update() {
    std::vector<int> slots, locks;
    const InputManager* input = InputManager::Existing();
    KeySlot* selected = input ? input->selectedKeySlot.get() : nullptr;
    Grid* grid = selected ? Grid::Existing() : nullptr;  // nothing is lifted most frames
    // With no input manager, selection or grid this is -1; both lists then stay empty and any
    // lights still on are cleared below.
    const int from = grid ? grid->IndexOfKeySlot(*selected) : -1;
    if (from >= 0) {
        const rules::Board& board = grid->Model();
        // A selected slot is not enough: some of its keys must be lifted.
        if (board.Has(from) && board.At(from).lifted > 0) {
            for (int to = 0; to < static_cast<int>(grid->allKeySlotList.size()); ++to) {
                KeySlot* slot = grid->allKeySlotList[static_cast<size_t>(to)].get();
                if (slot && rules::CanMove(board, from, to) && slot->IsAvailable() &&
                    takesTaps(slot->object()))
                    slots.push_back(to);
            }
            const BoxGenerator* boxes = BoxGenerator::Existing();
            const Box* box = boxes ? boxes->spawnedBox.get() : nullptr;
            // The results index the box's boxLockList, which is how they are used when lighting.
            if (box && !box->IsOpening() && takesTaps(box->object()))
                locks = rules::FedLocks(board, from, box->Model());
        }
    }
    // A light destroyed along with its target leaves an empty Ref. This catches a new box that
    // accepts the same lock numbers, where comparing indices alone would leave it dark. With no
    // lights at all the test is true, so idle frames return early.
    const bool intact = std::all_of(lights_.begin(), lights_.end(),
                                    [](const Ref<SceneObject>& l) { return l.get() != nullptr; });
    if (slots == litSlots_ && locks == litLocks_ && intact) return;
    // Has to come before the new lists are stored, as it empties both.
    Clear();
    litSlots_ = std::move(slots);
    litLocks_ = std::move(locks);
    for (int s : litSlots_) {
        // A slot index can only have come from the grid found earlier in this same call, so grid
        // is not null here.
        SceneObject& light = SlotLight(*grid->allKeySlotList[static_cast<size_t>(s)]);
        light.setActive(true);
        lights_.push_back(light.ref());
    }
    if (!litLocks_.empty()) {
        // Likewise, a lock index means the generator and its box were both found above.
        const Box& box = *BoxGenerator::Existing()->spawnedBox;
        for (int l : litLocks_)
            if (BoxLock* lock = box.boxLockList[static_cast<size_t>(l)].get()) {
                SceneObject& light = LockLight(*lock);
                light.setActive(true);
                lights_.push_back(light.ref());
            }
    }
}

void DropTargetCue::Clear() {
    for (const Ref<SceneObject>& l : lights_)
        if (SceneObject* light = l.get()) light->setActive(false);
    lights_.clear();
    litSlots_.clear();
    litLocks_.clear();
}

// update no longer runs once the component is disabled, so lights left on would stay on.
void DropTargetCue::onDisable() {
    Clear();
}

std::string DropTargetCue::describe() const {
    if (litSlots_.empty() && litLocks_.empty()) return "drop targets: none lit";
    std::ostringstream out;
    out << "drop targets: slots";
    for (int s : litSlots_) out << ' ' << s;
    out << ", locks";
    for (int l : litLocks_) out << ' ' << l;
    return out.str();
}
