#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/Component.h"
#include "platform/Platform.h"
#include "platform/Ref.h"

namespace platform {

class SceneObject;
class Camera;

// How the brain moves from one virtual camera to the next. Weight w(t) for t = 0..1 of the blend
// time: Cut: 1 at once; EaseInOut: 3t^2 - 2t^3; EaseIn: t^2; EaseOut: 1 - (1-t)^2; HardIn: t^3;
// HardOut: 1 - (1-t)^3; Linear: t; Custom: the brain's custom curve (Linear without one).
enum class BlendStyle { Cut, EaseInOut, EaseIn, EaseOut, HardIn, HardOut, Linear, Custom };

// The style's name as written above ("EaseInOut").
const char* blendStyleName(BlendStyle style);

// Weight of a blend style at t (clamped to 0..1).
float blendWeight(BlendStyle style, float t, const std::function<float(float)>& custom = {});

// A camera set-up the brain can bring the real camera to. Its pose: position = follow target's
// position + followOffset (world axes) when following, else its own object's position; rotation =
// looking at lookAt's position + lookAtOffset (world up) when it has a lookAt target, else its own
// object's rotation. The live one is the enabled, active virtual camera with the highest priority;
// among equals the one enabled most recently.
class VirtualCamera : public Cloneable<VirtualCamera> {
  public:
    int priority() const { return priority_; }
    void setPriority(int p) { priority_ = p; }
    Ref<SceneObject> follow() const { return follow_; }
    void setFollow(Ref<SceneObject> target) { follow_ = std::move(target); }
    Ref<SceneObject> lookAt() const { return lookAt_; }
    void setLookAt(Ref<SceneObject> target) { lookAt_ = std::move(target); }
    glm::vec3 followOffset() const { return followOffset_; }
    void setFollowOffset(glm::vec3 o) { followOffset_ = o; }
    glm::vec3 lookAtOffset() const { return lookAtOffset_; }  // tracked-object offset of the aim
    void setLookAtOffset(glm::vec3 o) { lookAtOffset_ = o; }
    float fieldOfView() const { return fieldOfView_; }  // vertical degrees, for perspective cameras
    void setFieldOfView(float f) { fieldOfView_ = f; }
    float orthographicSize() const { return orthoSize_; }  // for orthographic cameras
    void setOrthographicSize(float s) { orthoSize_ = s; }

    // The pose without noise.
    glm::vec3 desiredPosition() const;
    glm::quat desiredRotation() const;
    // Order of the last enable, for priority ties.
    unsigned long long activationStamp() const { return activationStamp_; }
    // True while a brain shows this camera (alone or as the blend target).
    bool isLive() const;

    std::string describe() const override;
    void onCloned(const CloneMap& map) override;
    void onEnable() override;
    void onDisable() override;

  private:
    int priority_ = 10;
    Ref<SceneObject> follow_;
    Ref<SceneObject> lookAt_;
    glm::vec3 followOffset_{0.0f, 0.0f, -10.0f};
    glm::vec3 lookAtOffset_{0.0f};
    float fieldOfView_ = 60.0f;
    float orthoSize_ = 5.0f;
    unsigned long long activationStamp_ = 0;
    // The last aim worked out: the rig, the brain and the framing ask for it several times a
    // frame, and it changes only when the camera or its target moves.
    struct Aim {
        glm::vec3 forward{0.0f};
        glm::vec3 up{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    mutable std::optional<Aim> aim_;
};

// Drives the camera on its own object (or Camera::main() when its object has none) to the live
// virtual camera: a change of live camera blends over the default blend's time with its style;
// the first live camera is taken at once. Steps after the tweens, in game time unless
// ignoreTimeScale.
class CameraBrain : public Cloneable<CameraBrain> {
  public:
    BlendStyle defaultBlendStyle() const { return blendStyle_; }
    float defaultBlendTime() const { return blendTime_; }
    void setDefaultBlend(BlendStyle style, float time) {
        blendStyle_ = style;
        blendTime_ = time < 0.0f ? 0.0f : time;
    }
    void setCustomBlendCurve(std::function<float(float)> curve) { customCurve_ = std::move(curve); }
    const std::function<float(float)>& customBlendCurve() const { return customCurve_; }
    bool ignoreTimeScale() const { return ignoreTimeScale_; }
    void setIgnoreTimeScale(bool i) { ignoreTimeScale_ = i; }

    // State, kept by the engine's camera rig stage.
    VirtualCamera* liveCamera() const { return live_.get(); }
    bool isBlending() const { return blending_; }
    float blendProgress() const {
        return blending_ && blendDuration_ > 0.0f ? blendElapsed_ / blendDuration_ : 1.0f;
    }
    // The camera this brain moves, nullptr when there is none.
    Camera* outputCamera() const;

    // One step of dt seconds: pick the live camera, blend, apply noise, move the output camera.
    void step(float dt);

    std::string describe() const override;
    void onEnable() override;
    void onDisable() override;

  private:
    struct Pose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float fov = 60.0f;
        float orthoSize = 5.0f;
    };
    static Pose poseOf(const VirtualCamera& v);
    static Pose lerp(const Pose& a, const Pose& b, float w);

    BlendStyle blendStyle_ = BlendStyle::EaseInOut;
    float blendTime_ = 2.0f;
    std::function<float(float)> customCurve_;
    bool ignoreTimeScale_ = false;

    Ref<VirtualCamera> live_;
    Ref<VirtualCamera> from_;
    Pose fromPose_;
    Pose lastOutput_;
    bool hasOutput_ = false;
    bool blending_ = false;
    float blendElapsed_ = 0.0f;
    float blendDuration_ = 0.0f;
    BlendStyle blendingStyle_ = BlendStyle::Cut;
};

// Shake added to the virtual camera on the same object while amplitudeGain is non-zero (a new
// one starts still, at 0, so adding it never jolts the picture for a frame):
// a smooth, deterministic wobble (sums of sines of the noise's own clock, whose speed is
// frequencyGain) in position and rotation. Profiles: "Shake" (strong, quick), "Handheld" (slow
// drift), "Gentle" (small); an empty or unknown profile name shakes like "Shake".
class CameraNoise : public Cloneable<CameraNoise> {
  public:
    // The profiles by name; designer data may name only these.
    static constexpr std::array<std::string_view, 3> kProfiles{"Shake", "Handheld", "Gentle"};
    static bool isProfile(std::string_view name) {
        return std::find(kProfiles.begin(), kProfiles.end(), name) != kProfiles.end();
    }

    const std::string& profile() const { return profile_; }
    void setProfile(std::string p) { profile_ = std::move(p); }
    float amplitudeGain() const { return amplitudeGain_; }
    void setAmplitudeGain(float a) { amplitudeGain_ = a; }
    float frequencyGain() const { return frequencyGain_; }
    void setFrequencyGain(float f) { frequencyGain_ = f; }

    // Advances the noise clock (the camera rig does it every frame).
    void advance(float dt) { clock_ += dt * frequencyGain_; }
    // Offsets at the current clock: position in the camera's local axes, rotation in degrees (x, y,
    // z).
    glm::vec3 positionOffset() const;
    glm::vec3 rotationOffsetDegrees() const;

    std::string describe() const override;

  private:
    std::string profile_;
    float amplitudeGain_ = 0.0f;
    float frequencyGain_ = 1.0f;
    double clock_ = 0.0;
};

// The virtual camera system as a service.
class CameraRig {
  public:
    virtual ~CameraRig() = default;
    // The first enabled brain, nullptr when the scene has none.
    virtual CameraBrain* brain() const = 0;
    // The camera that would be live now (highest priority, latest enabled), even before a brain
    // ran.
    virtual VirtualCamera* highestPriorityCamera() const = 0;
};

inline CameraRig& cameraRig() {
    return *services().cameraRig;
}

}  // namespace platform
