/*
 * Drives a real camera from the virtual camera of highest priority and blends when that choice
 * changes. Each step picks the winner, begins a cut or a blend if it is not the live one, works
 * out its pose with noise added and writes the result to the output camera. The last result is
 * kept, so a blend can begin from it even after the earlier virtual camera is gone. The live and
 * source cameras can vanish between steps, so their references are checked before use.
 */
#include <fmt/format.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/VirtualCameraQueue.h"
#include "platform/Camera.h"
#include "platform/CameraRig.h"
#include "platform/SceneObject.h"

namespace platform {

// A camera on the brain's own object comes before the tagged main camera. The result can be null.
Camera* CameraBrain::outputCamera() const {
    if (hasObject())
        if (Camera* own = object().getComponent<Camera>()) return own;
    return Camera::main();
}

CameraBrain::Pose CameraBrain::poseOf(const VirtualCamera& v) {
    Pose p;
    p.position = v.desiredPosition();
    p.rotation = v.desiredRotation();
    p.fov = v.fieldOfView();
    p.orthoSize = v.orthographicSize();
    if (v.hasObject())
        if (const CameraNoise* n = v.object().getComponent<CameraNoise>(); n && n->enabled()) {
            // The offset is along the camera's own axes, so it is turned into world space first.
            // This must come before the next line, which adds the shake to the rotation.
            p.position += p.rotation * n->positionOffset();
            p.rotation = p.rotation * glm::quat(glm::radians(n->rotationOffsetDegrees()));
        }
    return p;
}

CameraBrain::Pose CameraBrain::lerp(const Pose& a, const Pose& b, float w) {
    Pose p;
    p.position = a.position + (b.position - a.position) * w;
    p.rotation = glm::normalize(glm::slerp(a.rotation, b.rotation, w));
    p.fov = a.fov + (b.fov - a.fov) * w;
    p.orthoSize = a.orthoSize + (b.orthoSize - a.orthoSize) * w;
    return p;
}

void CameraBrain::step(float dt) {
    Camera* cam = outputCamera();
    VirtualCamera* best = engine::highestPriorityVirtualCamera();
    if (!best) {
        // hasOutput_ stays set, so the next virtual camera to appear blends from the last picture
        // unless the settings ask for a cut.
        live_.reset();
        from_.reset();
        blending_ = false;
        return;  // nothing to show: the camera stays where it is
    }
    if (best != live_.get()) {
        // The very first live camera is taken at once; later changes blend from the picture on
        // screen (also when the previous camera has gone meanwhile).
        const bool cut = !hasOutput_ || blendStyle_ == BlendStyle::Cut || blendTime_ <= 0.0f;
        if (cut) {
            blending_ = false;
            from_.reset();
        } else {
            from_ = blending_ ? Ref<VirtualCamera>()
                              : live_;  // an interrupted blend starts from its frozen picture
            fromPose_ = lastOutput_;
            blending_ = true;
            blendElapsed_ = 0.0f;
            // Time and style are copied so that changing the settings affects the next blend, not
            // the one under way.
            blendDuration_ = blendTime_;
            blendingStyle_ = blendStyle_;
        }
        live_ = best->ref<VirtualCamera>();
    }

    const Pose target = poseOf(*best);
    Pose out = target;
    if (blending_) {
        // An active source is sampled again each step, so the blend follows it while it moves.
        // Once it is gone or inactive, fromPose_ holds its last pose.
        if (VirtualCamera* f = from_.get(); f && f->isActiveAndEnabled()) fromPose_ = poseOf(*f);
        blendElapsed_ += dt;
        // A 0.5 s blend ends from 0.499995 s on, which saves one more frame at almost full weight.
        if (blendElapsed_ >=
            blendDuration_ * (1.0f - 1e-5f)) {  // frame times summed in float fall just short
            blending_ = false;
            from_.reset();
        } else {
            out = lerp(fromPose_, target,
                       blendWeight(blendingStyle_, blendElapsed_ / blendDuration_, customCurve_));
        }
    }
    lastOutput_ = out;
    hasOutput_ = true;
    // The blend advances even without an output camera, so one that appears later joins at the
    // right point.
    if (cam) {
        cam->object().setPosition(out.position);
        cam->object().setRotation(out.rotation);
        // Only the lens value that the camera's projection uses is written; the other keeps its
        // setting.
        if (cam->orthographic())
            cam->setOrthographicSize(out.orthoSize);
        else
            cam->setFieldOfView(out.fov);
    }
}

std::string CameraBrain::describe() const {
    std::string d = fmt::format("blend {} {:g}s", blendStyleName(blendStyle_), blendTime_);
    if (VirtualCamera* v = live_.get()) d += " live " + v->object().name();
    if (blending_) d += fmt::format(" blending {:.0f}%", blendProgress() * 100.0f);
    return d;
}

void CameraBrain::onEnable() {
    engine::ComponentRegistry<CameraBrain>::instance().add(*this);
}
void CameraBrain::onDisable() {
    engine::ComponentRegistry<CameraBrain>::instance().remove(*this);
}

}  // namespace platform
