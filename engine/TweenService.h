#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/Object.h"
#include "platform/Time.h"
#include "platform/Tweens.h"

namespace engine {

// The tween service. Running tweens live in one contiguous vector (hot data) with a parallel
// vector of their callbacks; a handle reaches its tween through a generation-checked index table,
// and a multimap from target to handle index keeps kill / isTweening by target cheap.
// Advancing allocates nothing; ended tweens are compacted in place, keeping creation order.
class TweenService final : public platform::Tweens {
  public:
    explicit TweenService(const platform::Time& time) : time_(time) {}
    ~TweenService() override = default;
    TweenService(const TweenService&) = delete;
    TweenService& operator=(const TweenService&) = delete;

    using platform::Tweens::scale;
    platform::Tween move(platform::SceneObject& target, glm::vec3 to, float duration) override;
    platform::Tween localMove(platform::SceneObject& target, glm::vec3 to, float duration) override;
    platform::Tween localJump(platform::SceneObject& target, glm::vec3 to, float power,
                              int numJumps, float duration) override;
    platform::Tween scale(platform::SceneObject& target, glm::vec3 to, float duration) override;
    platform::Tween punchScale(platform::SceneObject& target, glm::vec3 punch, float duration,
                               int vibrato, float elasticity) override;
    platform::Tween rotate(platform::SceneObject& target, glm::vec3 eulerDegrees,
                           float duration) override;
    platform::Tween localRotate(platform::SceneObject& target, glm::vec3 eulerDegrees,
                                float duration) override;
    platform::Tween fadeImage(platform::Image& image, float alpha, float duration) override;
    platform::Tween fadeLabel(platform::Label& label, float alpha, float duration) override;
    platform::Tween value(float from, float to, float duration,
                          std::function<void(float)> setter) override;
    platform::Tween delayedCall(float seconds, std::function<void()> callback,
                                bool realTime) override;
    int kill(const platform::Object& target, bool complete) override;
    bool isTweening(const platform::Object& target) const override;
    int activeCount() const override { return static_cast<int>(slots_.size() - deadCount_); }
    std::uint64_t changes() const override { return changes_; }

    // Frame stage 5: advances every tween created before this frame, in creation order, running
    // on-complete callbacks as tweens land.
    void tick();
    // Drops everything without running callbacks (engine shutdown).
    void clear();

  protected:
    void tweenSetEase(platform::TweenId id, platform::Ease ease) override;
    void tweenSetCurve(platform::TweenId id, std::function<float(float)> curve) override;
    void tweenSetDelay(platform::TweenId id, float seconds) override;
    void tweenOnComplete(platform::TweenId id, std::function<void()> callback) override;
    void tweenSetTarget(platform::TweenId id, const platform::Object& target) override;
    void tweenKill(platform::TweenId id, bool complete) override;
    bool tweenActive(platform::TweenId id) const override;

  private:
    enum class Kind : std::uint8_t {
        Move,
        LocalMove,
        LocalJump,
        Scale,
        PunchScale,
        Rotate,
        LocalRotate,
        FadeImage,
        FadeLabel,
        Value,
        Call
    };
    // What advancing touches every frame.
    struct Slot {
        const platform::Object* target = nullptr;  // identity for kill / isTweening
        void* subject = nullptr;                   // what the kind writes to
        std::weak_ptr<const platform::Object> life;
        double elapsed = 0.0;  // seconds since creation, delay included
        float delay = 0.0f;
        float duration = 0.0f;
        glm::vec4 from{0.0f};  // start value (vector, quaternion xyzw or scalar in x)
        glm::vec4 to{0.0f};    // end value; for a punch, the punch vector
        float param = 0.0f;    // jump power, punch elasticity
        int count = 0;         // jumps, punch swings
        long long bornFrame = 0;
        std::uint32_t handle = 0;
        Kind kind = Kind::Value;
        platform::Ease ease = platform::kDefaultEase;
        bool customCurve = false;
        bool realTime = false;
        bool started = false;
        bool dead = false;
        bool busy = false;  // inside its own end step
    };
    // Callbacks, read only when a tween lands or uses a custom curve or setter.
    struct Hooks {
        std::function<void()> onComplete;
        std::function<void()> call;
        std::function<float(float)> curve;
        std::function<void(float)> setter;
    };
    struct Entry {
        std::uint32_t generation = 1;
        std::uint32_t dense = 0;
    };

    platform::Tween create(Kind kind, const platform::Object* target, void* subject,
                           std::weak_ptr<const platform::Object> life, float duration);
    platform::Tween createOn(Kind kind, platform::SceneObject& target, glm::vec4 to,
                             float duration);
    int find(platform::TweenId id) const;  // dense position, or -1
    bool targetGone(const Slot& s) const;
    void begin(Slot& s);
    float progress(size_t i, float t);  // eased; may run a custom curve
    void apply(size_t i, float e, bool atEnd);
    void complete(size_t i);
    void retire(size_t i);  // marks ended, frees handle and index entry; hooks untouched
    void drop(size_t i);    // ends without completing
    void index(const platform::Object* target, std::uint32_t handle);
    void unindex(const platform::Object* target, std::uint32_t handle);
    void compact();

    const platform::Time& time_;
    std::vector<Slot> slots_;
    std::vector<Hooks> hooks_;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> freeHandles_;
    std::unordered_multimap<const platform::Object*, std::uint32_t> byTarget_;
    // Entries of byTarget_ per hash bucket of their target: isTweening is asked about every
    // key of the board many times a frame, and most of them are not tweening.
    static constexpr size_t kTargetBuckets = 1024;
    static size_t bucketOf(const platform::Object* target);
    std::array<std::uint32_t, kTargetBuckets> targetsInBucket_{};
    size_t deadCount_ = 0;
    std::uint64_t changes_ = 0;
};

}  // namespace engine
