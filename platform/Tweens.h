#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>

#include "platform/Platform.h"

// Tweens: time-based changes of a scene object's placement, a widget's alpha or a plain value,
// advanced by the engine at frame stage 5 (after routines). Usage:
//
//   platform::tweens().localMove(obj, {0, 0, 0}, 0.15f)
//       .setEase(platform::Ease::Linear)
//       .onComplete([this] { ... });
//
// Timing: a tween counts time from the moment it is created; the frame it is created in never
// counts, so a tween of duration d with delay w lands exactly on its target value (and runs its
// on-complete) in the first frame in which the time accumulated since its creation is >= w + d
// (10 µs of slack absorbs float rounding). Game time is used (time scale applies), except for
// delayed calls asked in real time.
// Start values are captured when the tween actually starts (after its delay), not at creation.
// The default ease is OutQuad. Eases shape the progress of every kind (jumps and punches too).
// A tween's target is held weakly: when the target is destroyed the tween is dropped silently
// (no on-complete). On-complete callbacks run at stage 5, right after the tween lands; they may
// start new tweens and kill others. An exception escaping a callback, setter or curve is logged as
// an error and ends that tween only.
namespace platform {

class Object;
class SceneObject;
class Image;
class Label;
class Tweens;

// The standard ease family (curves from tweeny's easing functions).
enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};
constexpr Ease kDefaultEase = Ease::OutQuad;

// Identity of one tween inside the service; generation 0 is "no tween".
struct TweenId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
};

// Handle to a tween. Cheap to copy; every call is a no-op once the tween has ended or was killed.
class Tween {
  public:
    Tween() = default;
    Tween(Tweens* service, TweenId id) : service_(service), id_(id) {}

    inline Tween& setEase(Ease ease);
    // A custom curve: maps progress 0..1 to eased progress (0 -> start, 1 -> target).
    inline Tween& setEase(std::function<float(float)> curve);
    // Seconds to wait before starting (only before the tween has started).
    inline Tween& setDelay(float seconds);
    inline Tween& onComplete(std::function<void()> callback);
    // Links a tween that has no target of its own (value tweens, delayed calls) to an object: the
    // tween is dropped when that object is destroyed and kill/isTweening find it by that object.
    inline Tween& setTarget(const Object& target);
    // Ends the tween. complete=false leaves the value where it is and skips on-complete;
    // complete=true jumps to the end value and runs on-complete at once.
    inline void kill(bool complete = false);
    inline bool isActive() const;
    TweenId id() const { return id_; }

  private:
    inline Tweens* live() const;
    Tweens* service_ = nullptr;
    TweenId id_;
};

// The tween service (engine side).
class Tweens {
  public:
    virtual ~Tweens() = default;

    // World position.
    virtual Tween move(SceneObject& target, glm::vec3 to, float duration) = 0;
    virtual Tween localMove(SceneObject& target, glm::vec3 to, float duration) = 0;
    // Local position to `to` while hopping `numJumps` arcs of height `power` (along local up;
    // a negative power dips below the straight path). Ends exactly at `to`.
    virtual Tween localJump(SceneObject& target, glm::vec3 to, float power, int numJumps,
                            float duration) = 0;
    // Local scale.
    virtual Tween scale(SceneObject& target, glm::vec3 to, float duration) = 0;
    Tween scale(SceneObject& target, float uniform, float duration) {
        return scale(target, glm::vec3(uniform), duration);
    }
    // Local scale swings around its start by `punch`: `vibrato` swings per second (at least one),
    // each smaller than the one before; `elasticity` (0..1) sizes the swings to the opposite side.
    // Ends exactly at the start scale.
    virtual Tween punchScale(SceneObject& target, glm::vec3 punch, float duration, int vibrato = 10,
                             float elasticity = 1.0f) = 0;
    // Rotation to Euler degrees (X, then Y, then Z) by the shortest path.
    virtual Tween rotate(SceneObject& target, glm::vec3 eulerDegrees, float duration) = 0;
    virtual Tween localRotate(SceneObject& target, glm::vec3 eulerDegrees, float duration) = 0;
    // Widget alpha (colour kept).
    virtual Tween fadeImage(Image& image, float alpha, float duration) = 0;
    virtual Tween fadeLabel(Label& label, float alpha, float duration) = 0;
    // A float from -> to, handed to `setter` every frame (exactly `to` at the end).
    virtual Tween value(float from, float to, float duration,
                        std::function<void(float)> setter) = 0;
    // Runs `callback` after `seconds` of game time, or of real time when `realTime`.
    virtual Tween delayedCall(float seconds, std::function<void()> callback,
                              bool realTime = false) = 0;

    // Kills every tween of `target` (identity); returns how many. See Tween::kill for `complete`.
    virtual int kill(const Object& target, bool complete = false) = 0;
    virtual bool isTweening(const Object& target) const = 0;
    // Moves whenever a tween bound to an object starts or ends (lands, is killed or dropped):
    // while it stands still, isTweening gives the same answer for every object not destroyed
    // since, so an answer built on it can be kept.
    virtual std::uint64_t changes() const = 0;
    // Number of tweens and delayed calls that have not ended (for dumps and tests).
    virtual int activeCount() const = 0;

  protected:
    friend class Tween;
    virtual void tweenSetEase(TweenId id, Ease ease) = 0;
    virtual void tweenSetCurve(TweenId id, std::function<float(float)> curve) = 0;
    virtual void tweenSetDelay(TweenId id, float seconds) = 0;
    virtual void tweenOnComplete(TweenId id, std::function<void()> callback) = 0;
    virtual void tweenSetTarget(TweenId id, const Object& target) = 0;
    virtual void tweenKill(TweenId id, bool complete) = 0;
    virtual bool tweenActive(TweenId id) const = 0;
};

inline Tweens& tweens() {
    return *services().tweens;
}

inline Tweens* Tween::live() const {
    // A handle that outlived its engine must not reach a service that is gone.
    return service_ && services().tweens == service_ ? service_ : nullptr;
}
inline Tween& Tween::setEase(Ease ease) {
    if (auto* s = live()) s->tweenSetEase(id_, ease);
    return *this;
}
inline Tween& Tween::setEase(std::function<float(float)> curve) {
    if (auto* s = live()) s->tweenSetCurve(id_, std::move(curve));
    return *this;
}
inline Tween& Tween::setDelay(float seconds) {
    if (auto* s = live()) s->tweenSetDelay(id_, seconds);
    return *this;
}
inline Tween& Tween::onComplete(std::function<void()> callback) {
    if (auto* s = live()) s->tweenOnComplete(id_, std::move(callback));
    return *this;
}
inline Tween& Tween::setTarget(const Object& target) {
    if (auto* s = live()) s->tweenSetTarget(id_, target);
    return *this;
}
inline void Tween::kill(bool complete) {
    if (auto* s = live()) s->tweenKill(id_, complete);
}
inline bool Tween::isActive() const {
    auto* s = live();
    return s && s->tweenActive(id_);
}

}  // namespace platform
