/*
 * Steps the virtual cameras first and the brains second, so that a brain reads noise and poses
 * from the current frame.
 */
#include "engine/CameraRigRuntime.h"

#include "engine/ComponentRegistry.h"
#include "engine/VirtualCameraQueue.h"
#include "platform/SceneObject.h"

namespace engine {

using platform::CameraBrain;
using platform::CameraNoise;
using platform::VirtualCamera;

void CameraRigRuntime::step(float dt, float unscaledDt) {
    // Engine code only (no component is made or freed meanwhile): visited in place.
    ComponentRegistry<VirtualCamera>::instance().forEachQuick([&](VirtualCamera& v) {
        if (!v.isActiveAndEnabled()) return;
        // The noise clock moves once per frame here, however many brains read it, and follows dt
        // even when a brain ignores the time scale.
        if (CameraNoise* n = v.object().getComponent<CameraNoise>(); n && n->enabled())
            n->advance(dt);
        // The object gets the pose without noise. The brain adds the noise when it samples the
        // camera, so shake never builds up in the transform.
        if (v.follow()) v.object().setPosition(v.desiredPosition());
        if (v.lookAt()) v.object().setRotation(v.desiredRotation());
    });
    ComponentRegistry<CameraBrain>::instance().forEachQuick([&](CameraBrain& b) {
        if (b.isActiveAndEnabled()) b.step(b.ignoreTimeScale() ? unscaledDt : dt);
    });
}

// Of several active brains, the one enabled earliest is returned; null if there is none.
CameraBrain* CameraRigRuntime::brain() const {
    for (CameraBrain* b : ComponentRegistry<CameraBrain>::instance().live())
        if (b->isActiveAndEnabled()) return b;
    return nullptr;
}

VirtualCamera* CameraRigRuntime::highestPriorityCamera() const {
    return highestPriorityVirtualCamera();
}

}  // namespace engine
