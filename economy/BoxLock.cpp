/*
 * Runs one lock of a box, from getting its key kind and look to opening and leaving the scene.
 * SetBoxLockData comes first, as the other steps read the box and data it stores. KeyFed counts a
 * key on the box, and KeySettled plays the opening and, for the last key, has the completed box
 * open its flap.
 */
#include "economy/BoxLock.h"

#include "economy/Box.h"
#include "economy/BoxLook.h"
#include "economy/EconomyCues.h"
#include "platform/Log.h"
#include "platform/Rendering.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/Tweens.h"

using platform::Ref;
using platform::SceneObject;

void BoxLock::SetBoxLockData(Box& _box, BoxLockDataRef _boxLockData) {
    myBox = _box.ref<Box>();
    // Stored before the two calls below, which both read it.
    boxLockData = std::move(_boxLockData);
    SetBoxLockMaterial();
    SetText();
}

void BoxLock::SetBox(Box& _box) {
    myBox = _box.ref<Box>();
}

void BoxLock::SetBoxLockMaterial() {
    platform::MeshRenderer* renderer = meshRenderer.get();
    if (!renderer || !boxLockData) return;
    renderer->setMaterial(boxLockData->boxLockKeyOutsideMaterial);
}

void BoxLock::SetText() {
    if (!boxLockData) {
        platform::logError("keyData Null");
        return;
    }
    platform::WorldText* label = boxLockText.get();
    if (!label) return;
    label->setText(std::to_string(boxLockData->boxLockNumber));
    label->setColor(boxLockData->boxLockKeyInsideMaterial.color);
}

platform::SceneObject& BoxLock::KeyPlace() {
    if (SceneObject* place = keyTransform.get()) return *place;
    return object();
}

int BoxLock::KeyFed() {
    Box* box = myBox.get();
    // A lock without a box answers 1, the same as the first key fed to a box.
    return box ? box->NoteLockFed() : 1;
}

void BoxLock::KeySettled(bool isLast) {
    // Read first: the lock's opening destroys it together with the key.
    Ref<Box> box = myBox;
    MoveBodyMeshAndRotateKey();
    // The flap waits for the last key to settle, not just for the box to count as completed, so it
    // does not open while a key is still on its way.
    if (!isLast) return;
    if (Box* b = box.get(); b && b->IsBoxCompleted()) b->OpenFlap();
}

void BoxLock::MoveBodyMeshAndRotateKey() {
    platform::Tweens& tw = platform::tweens();
    if (SceneObject* place = keyTransform.get())
        tw.localRotate(*place, glm::vec3(0.0f, -60.0f, -180.0f), kOpenDuration);

    Ref<BoxLock> self = ref<BoxLock>();
    // Runs kOpenDuration later, when the lock may already be gone, so it holds a Ref and checks it
    // instead of capturing this.
    auto vanish = [self] {
        BoxLock* lock = self.get();
        if (!lock) return;
        const SceneObject* place = lock->keyTransform.get();
        const glm::vec3 at = place ? place->position() : lock->object().position();
        EconomyCues::OnLockOpened(at);
        // The open lock leaves the row; the others close up.
        if (Box* box = lock->myBox.get())
            if (BoxLook* look = box->object().getComponent<BoxLook>())
                look->CloseUp(lock->object().parent());
        // Ends tweens still aimed at the lock before the object they would move is destroyed.
        platform::tweens().kill(lock->object());
        platform::scenes().destroy(lock->object());  // the key inside goes with it
    };
    if (SceneObject* body = lockBody.get()) {
        // Only z is kept; the body goes to x = 0 and y = kBodyDropY.
        const glm::vec3 p = body->localPosition();
        tw.localMove(*body, glm::vec3(0.0f, kBodyDropY, p.z), kOpenDuration).onComplete(vanish);
    } else {
        // With no body there is no move to finish, so a timer of the same length removes the lock.
        // Its target is the lock, so killing the lock's tweens covers the timer too.
        tw.delayedCall(kOpenDuration, vanish).setTarget(object());
    }
}

void BoxLock::onCloned(const platform::CloneMap& map) {
    // The copied references still point into the source object; without remapping, a new lock
    // would turn and recolour the template's parts.
    myBox = map.remap(myBox);
    keyTransform = map.remap(keyTransform);
    lockBody = map.remap(lockBody);
    meshRenderer = map.remap(meshRenderer);
    boxLockText = map.remap(boxLockText);
}

std::string BoxLock::describe() const {
    return boxLockData ? "lock " + std::to_string(boxLockData->boxLockNumber)
                       : std::string("lock without data");
}
