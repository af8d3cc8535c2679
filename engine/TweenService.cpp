/*
 * Runs timed changes of scene objects, images, labels and plain values, and delayed calls.
 * Creating one appends a Slot and a Hooks at the same position; tick() then adds frame time, reads
 * the start value through begin() once the delay is over, and goes through progress() and apply()
 * until complete() lands it. Ending outdates the id at once, while the slot stays in place until
 * compact() closes the gaps. User callbacks can add tweens and so reallocate the vectors, so code
 * that follows them works by position, not by reference.
 */
#include "engine/TweenService.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <numbers>
#include <string>
#include <utility>

#include "engine/Easing.h"
#include "engine/FailureReport.h"
#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "platform/Widgets.h"

namespace engine {

using platform::Object;
using platform::SceneObject;
using platform::Tween;
using platform::TweenId;

namespace {

constexpr double kSlack = 1e-5;  // seconds; absorbs float rounding in accumulated frame times

float sanitizeDuration(float d) {
    return d > 0.0f ? d : 0.0f;
}  // also turns NaN into 0

glm::vec4 asVec4(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat asQuat(glm::vec4 v) {
    return glm::quat(v.w, v.x, v.y, v.z);
}

// Height of the hops, as a fraction of the jump power, at eased progress e.
float hop(float e, int jumps) {
    // An easing that overshoots leaves 0..1, and there the hop adds no height. With 2 jumps, e =
    // 0.25 gives u = 0.5 and height 1, while e = 0.5 gives u = 1 and f = 0, the landing between
    // the jumps.
    if (e <= 0.0f || e >= 1.0f) return 0.0f;
    const float u = e * static_cast<float>(jumps);
    const float f = u - std::floor(u);
    return 4.0f * f * (1.0f - f);  // one parabolic arc per jump, peak 1 at its middle
}

// Offset of a punch, as a fraction of the punch vector, at eased progress e: `swings` half
// waves, each smaller than the one before, the ones against the punch scaled by elasticity.
float punch(float e, int swings, float elasticity) {
    if (e <= 0.0f || e >= 1.0f) return 0.0f;
    // With 4 swings and elasticity 0.5, e = 0.375 gives u = 1.5 and k = 1: amplitude 0.75, side
    // -0.5 and a sine of 1, so the offset is -0.375 of the punch.
    const float u = e * static_cast<float>(swings);
    const float k = std::floor(u);
    const float amplitude = 1.0f - k / static_cast<float>(swings);
    const float side = static_cast<long>(k) % 2 == 0 ? 1.0f : -elasticity;
    return side * amplitude * std::sin(std::numbers::pi_v<float> * (u - k));
}

std::weak_ptr<const Object> lifeOf(const Object& o) {
    if (auto* so = dynamic_cast<const SceneObject*>(&o)) return so->weak_from_this();
    if (auto* c = dynamic_cast<const platform::Component*>(&o)) return c->weak_from_this();
    return {};
}

// Keeps an exception in user code from ending the whole tick. On false, progress() and apply()
// drop the tween; complete() ignores the result because its tween is already retired.
template <class F>
bool guarded(const char* what, F&& f) {
    try {
        f();
        return true;
    } catch (...) {
        reportFailure(std::string("Tween ") + what +
                      " ended by an exception: " + exceptionText(std::current_exception()));
        return false;
    }
}

}  // namespace

// ---- creation ----

Tween TweenService::create(Kind kind, const Object* target, void* subject,
                           std::weak_ptr<const Object> life, float duration) {
    if (target && (life.expired() || target->isDestroyed())) {
        reportFailure("Tween target is not a live scene object or component; no tween started");
        return {};
    }
    std::uint32_t h;
    if (!freeHandles_.empty()) {
        // A reused handle keeps the generation that retire() raised, so ids of its former tween do
        // not match the new one.
        h = freeHandles_.back();
        freeHandles_.pop_back();
    } else {
        h = static_cast<std::uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    entries_[h].dense = static_cast<std::uint32_t>(slots_.size());
    Slot& s = slots_.emplace_back();
    hooks_.emplace_back();
    s.target = target;
    s.subject = subject;
    s.life = std::move(life);
    s.duration = sanitizeDuration(duration);
    // tick() skips a tween until the frame count has passed this, so one made early in a frame
    // does not receive that frame's time.
    s.bornFrame = time_.frameCount();
    s.handle = h;
    s.kind = kind;
    if (target) index(target, h);
    return Tween(this, TweenId{h, entries_[h].generation});
}

// Only the end value is set here; the start is read in begin(), so a delayed move sets out from
// wherever the object is by then.
Tween TweenService::createOn(Kind kind, SceneObject& target, glm::vec4 to, float duration) {
    Tween t = create(kind, &target, &target, target.weak_from_this(), duration);
    if (int i = find(t.id()); i >= 0) slots_[i].to = to;
    return t;
}

Tween TweenService::move(SceneObject& target, glm::vec3 to, float duration) {
    return createOn(Kind::Move, target, glm::vec4(to, 0.0f), duration);
}

Tween TweenService::localMove(SceneObject& target, glm::vec3 to, float duration) {
    return createOn(Kind::LocalMove, target, glm::vec4(to, 0.0f), duration);
}

Tween TweenService::localJump(SceneObject& target, glm::vec3 to, float power, int numJumps,
                              float duration) {
    Tween t = createOn(Kind::LocalJump, target, glm::vec4(to, 0.0f), duration);
    if (int i = find(t.id()); i >= 0) {
        slots_[i].param = power;
        slots_[i].count = std::max(1, numJumps);
    }
    return t;
}

Tween TweenService::scale(SceneObject& target, glm::vec3 to, float duration) {
    return createOn(Kind::Scale, target, glm::vec4(to, 0.0f), duration);
}

Tween TweenService::punchScale(SceneObject& target, glm::vec3 punchVector, float duration,
                               int vibrato, float elasticity) {
    Tween t = createOn(Kind::PunchScale, target, glm::vec4(punchVector, 0.0f), duration);
    if (int i = find(t.id()); i >= 0) {
        Slot& s = slots_[i];
        s.param = std::clamp(elasticity, 0.0f, 1.0f);
        // Vibrato counts swings per second: 10 over 0.3 seconds gives 3. At least one is kept
        // because punch() divides by the count.
        s.count = std::max(
            1,
            static_cast<int>(std::lround(static_cast<double>(std::max(vibrato, 0)) * s.duration)));
    }
    return t;
}

Tween TweenService::rotate(SceneObject& target, glm::vec3 eulerDegrees, float duration) {
    // The slerp in apply() takes the shorter way round, so from no rotation a turn to 350 degrees
    // about one axis shows as 10 degrees backwards.
    return createOn(Kind::Rotate, target, asVec4(glm::quat(glm::radians(eulerDegrees))), duration);
}

Tween TweenService::localRotate(SceneObject& target, glm::vec3 eulerDegrees, float duration) {
    return createOn(Kind::LocalRotate, target, asVec4(glm::quat(glm::radians(eulerDegrees))),
                    duration);
}

Tween TweenService::fadeImage(platform::Image& image, float alpha, float duration) {
    Tween t = create(Kind::FadeImage, &image, &image, image.weak_from_this(), duration);
    if (int i = find(t.id()); i >= 0) slots_[i].to.x = alpha;
    return t;
}

Tween TweenService::fadeLabel(platform::Label& label, float alpha, float duration) {
    Tween t = create(Kind::FadeLabel, &label, &label, label.weak_from_this(), duration);
    if (int i = find(t.id()); i >= 0) slots_[i].to.x = alpha;
    return t;
}

Tween TweenService::value(float from, float to, float duration, std::function<void(float)> setter) {
    Tween t = create(Kind::Value, nullptr, nullptr, {}, duration);
    if (int i = find(t.id()); i >= 0) {
        slots_[i].from.x = from;
        slots_[i].to.x = to;
        hooks_[i].setter = std::move(setter);
    }
    return t;
}

Tween TweenService::delayedCall(float seconds, std::function<void()> callback, bool realTime) {
    // The wait is the tween's duration, so even a call of zero seconds waits for a tick in a later
    // frame.
    Tween t = create(Kind::Call, nullptr, nullptr, {}, seconds);
    if (int i = find(t.id()); i >= 0) {
        slots_[i].realTime = realTime;
        hooks_[i].call = std::move(callback);
    }
    return t;
}

// ---- queries and kills ----

int TweenService::find(TweenId id) const {
    // Generation 0 is never issued, so an id holding it matches nothing. A position found here
    // holds until the next compact().
    if (id.generation == 0 || id.index >= entries_.size()) return -1;
    const Entry& e = entries_[id.index];
    if (e.generation != id.generation) return -1;
    return static_cast<int>(e.dense);  // generations change when a tween ends, so this one is alive
}

// The order matters: expired() comes first, so the target is not dereferenced once its memory may
// be gone. Without a target the answer is false.
bool TweenService::targetGone(const Slot& s) const {
    // expired() plus the teardown flag: no reference count traffic per tween per frame.
    return s.target && (s.life.expired() || s.target->isDestroyed());
}

size_t TweenService::bucketOf(const Object* target) {
    const std::uint64_t bits = reinterpret_cast<std::uintptr_t>(target);
    // The shift leaves the top 10 bits, 0 to 1023, which matches the bucket count; with more
    // buckets the extra ones would stay empty unless the shift shrinks too.
    return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> 54) % kTargetBuckets;
}

void TweenService::index(const Object* target, std::uint32_t handle) {
    ++changes_;
    byTarget_.emplace(target, handle);
    // unindex() must undo this exactly: a bucket at zero is taken as proof that its targets have
    // no tweens, while a higher count may belong to another object.
    ++targetsInBucket_[bucketOf(target)];
}

bool TweenService::isTweening(const Object& target) const {
    if (targetsInBucket_[bucketOf(&target)] == 0) return false;
    auto [b, e] = byTarget_.equal_range(&target);
    for (auto it = b; it != e; ++it) {
        const Slot& s = slots_[entries_[it->second].dense];
        // Tweens of a destroyed object stay indexed until they are dropped, and a new object can
        // get the same address; targetGone() keeps such leftovers from counting.
        if (!s.dead && !targetGone(s)) return true;
    }
    return false;
}

int TweenService::kill(const Object& target, bool complete) {
    if (targetsInBucket_[bucketOf(&target)] == 0) return 0;
    auto [b, e] = byTarget_.equal_range(&target);
    if (b == e) return 0;
    // Completing runs callbacks that may add or kill tweens: pick the victims first, in creation
    // order.
    std::vector<TweenId> victims;
    for (auto it = b; it != e; ++it)
        victims.push_back(TweenId{it->second, entries_[it->second].generation});
    // Position stands for age, because create() appends and compact() keeps the order; the
    // unordered map promises no such order.
    std::sort(victims.begin(), victims.end(), [this](TweenId x, TweenId y) {
        return entries_[x.index].dense < entries_[y.index].dense;
    });
    int killed = 0;
    for (TweenId id : victims) {
        if (find(id) < 0) continue;  // ended meanwhile by an earlier victim's callback
        tweenKill(id, complete);
        ++killed;
    }
    return killed;
}

void TweenService::tweenKill(TweenId id, bool complete) {
    const int i = find(id);
    // busy marks a tween whose last value complete() is writing and which it will finish itself,
    // so a setter that kills its own tween at that point changes nothing.
    if (i < 0 || slots_[i].busy) return;
    if (complete && !targetGone(slots_[i]))
        this->complete(static_cast<size_t>(i));
    else
        drop(static_cast<size_t>(i));
}

bool TweenService::tweenActive(TweenId id) const {
    return find(id) >= 0;
}

void TweenService::tweenSetEase(TweenId id, platform::Ease ease) {
    if (int i = find(id); i >= 0) {
        slots_[i].ease = ease;
        slots_[i].customCurve = false;
        hooks_[i].curve = nullptr;
    }
}

void TweenService::tweenSetCurve(TweenId id, std::function<float(float)> curve) {
    if (int i = find(id); i >= 0) {
        slots_[i].customCurve = static_cast<bool>(curve);
        hooks_[i].curve = std::move(curve);
    }
}

void TweenService::tweenSetDelay(TweenId id, float seconds) {
    // elapsed includes the delay, so changing the delay after the start would make the progress
    // jump. Time already waited counts towards the new delay.
    if (int i = find(id); i >= 0 && !slots_[i].started) slots_[i].delay = sanitizeDuration(seconds);
}

void TweenService::tweenOnComplete(TweenId id, std::function<void()> callback) {
    if (int i = find(id); i >= 0) hooks_[i].onComplete = std::move(callback);
}

void TweenService::tweenSetTarget(TweenId id, const Object& target) {
    const int i = find(id);
    if (i < 0 || slots_[i].target) return;  // tweens of an object stay bound to it
    auto life = lifeOf(target);
    if (life.expired() || target.isDestroyed()) return;
    slots_[i].target = &target;
    slots_[i].life = std::move(life);
    index(&target, slots_[i].handle);
}

// ---- advancing ----

void TweenService::begin(Slot& s) {
    s.started = true;
    // Each case casts subject back to the type its creator passed, so a new kind needs matching
    // cases here and in apply(). Value was given its start on creation.
    switch (s.kind) {
        case Kind::Move:
            s.from = glm::vec4(static_cast<SceneObject*>(s.subject)->position(), 0.0f);
            break;
        case Kind::LocalMove:
        case Kind::LocalJump:
            s.from = glm::vec4(static_cast<SceneObject*>(s.subject)->localPosition(), 0.0f);
            break;
        case Kind::Scale:
        case Kind::PunchScale:
            s.from = glm::vec4(static_cast<SceneObject*>(s.subject)->localScale(), 0.0f);
            break;
        case Kind::Rotate:
            s.from = asVec4(static_cast<SceneObject*>(s.subject)->rotation());
            break;
        case Kind::LocalRotate:
            s.from = asVec4(static_cast<SceneObject*>(s.subject)->localRotation());
            break;
        case Kind::FadeImage:
            s.from.x = static_cast<platform::Image*>(s.subject)->alpha();
            break;
        case Kind::FadeLabel:
            s.from.x = static_cast<platform::Label*>(s.subject)->alpha();
            break;
        case Kind::Value:
        case Kind::Call:
            break;
    }
}

float TweenService::progress(size_t i, float t) {
    if (!slots_[i].customCurve) return ease(slots_[i].ease, t);
    // The curve is user code that may add tweens (moving the vectors): call it from a local.
    auto curve = std::move(hooks_[i].curve);
    float e = t;
    const bool ok = guarded("curve", [&] { e = curve(t); });
    // The curve may have set another one through tweenSetCurve while it ran; that one is kept.
    if (!hooks_[i].curve) hooks_[i].curve = std::move(curve);
    if (!ok) {
        drop(i);
        return 0.0f;
    }
    return e;
}

// At the end this writes the stored end value itself, so neither rounding nor a curve that does
// not finish at 1 leaves an error. Before that, e may lie outside 0..1, and mix() then goes past
// the ends.
void TweenService::apply(size_t i, float e, bool atEnd) {
    Slot& s = slots_[i];
    const glm::vec3 from(s.from), to(s.to);
    switch (s.kind) {
        case Kind::Move:
            static_cast<SceneObject*>(s.subject)->setPosition(atEnd ? to : glm::mix(from, to, e));
            break;
        case Kind::LocalMove:
            static_cast<SceneObject*>(s.subject)->setLocalPosition(atEnd ? to
                                                                         : glm::mix(from, to, e));
            break;
        case Kind::LocalJump: {
            glm::vec3 p = atEnd ? to : glm::mix(from, to, e);
            if (!atEnd) p.y += s.param * hop(e, s.count);
            static_cast<SceneObject*>(s.subject)->setLocalPosition(p);
            break;
        }
        case Kind::Scale:
            static_cast<SceneObject*>(s.subject)->setLocalScale(atEnd ? to : glm::mix(from, to, e));
            break;
        case Kind::PunchScale:
            // Here "to" holds an offset, and the tween ends on the scale it began with: from 1
            // with a punch of 0.5, a punch() of -0.375 gives 0.8125.
            static_cast<SceneObject*>(s.subject)->setLocalScale(
                atEnd ? from : from + to * punch(e, s.count, s.param));
            break;
        case Kind::Rotate:
            static_cast<SceneObject*>(s.subject)->setRotation(
                atEnd ? asQuat(s.to) : glm::slerp(asQuat(s.from), asQuat(s.to), e));
            break;
        case Kind::LocalRotate:
            static_cast<SceneObject*>(s.subject)->setLocalRotation(
                atEnd ? asQuat(s.to) : glm::slerp(asQuat(s.from), asQuat(s.to), e));
            break;
        case Kind::FadeImage:
            static_cast<platform::Image*>(s.subject)->setAlpha(
                atEnd ? s.to.x : glm::mix(s.from.x, s.to.x, e));
            break;
        case Kind::FadeLabel:
            static_cast<platform::Label*>(s.subject)->setAlpha(
                atEnd ? s.to.x : glm::mix(s.from.x, s.to.x, e));
            break;
        case Kind::Value: {
            if (!hooks_[i].setter) break;
            const float v = atEnd ? s.to.x : glm::mix(s.from.x, s.to.x, e);
            auto setter = std::move(hooks_[i].setter);  // user code: see progress()
            const bool ok = guarded("setter", [&] { setter(v); });
            if (!hooks_[i].setter) hooks_[i].setter = std::move(setter);
            if (!ok) drop(i);
            break;
        }
        case Kind::Call:
            break;
    }
}

void TweenService::complete(size_t i) {
    // A kill can complete a tween that is still in its delay. Without begin(), a punch would land
    // on the default "from" of zero and shrink the object to nothing.
    if (!slots_[i].started) begin(slots_[i]);
    slots_[i].busy = true;
    apply(i, 1.0f, true);
    slots_[i].busy = false;
    if (slots_[i].dead) return;  // its setter failed or killed it
    // Retired before the callbacks run, so that inside them the tween already counts as ended and
    // cannot be killed again.
    retire(i);
    auto call = std::move(hooks_[i].call);
    auto done = std::move(hooks_[i].onComplete);
    hooks_[i] = Hooks{};
    // From here on the slot may move: callbacks can add tweens.
    if (call) guarded("delayed call", call);
    if (done) guarded("on-complete callback", done);
}

// Must run once per slot, since it counts the dead and raises the generation, skipping 0 on
// wrap-around. The handle becomes reusable only in compact(), when no slot holds it any more.
void TweenService::retire(size_t i) {
    Slot& s = slots_[i];
    s.dead = true;
    ++deadCount_;
    ++changes_;
    Entry& e = entries_[s.handle];
    if (++e.generation == 0) e.generation = 1;
    if (s.target) unindex(s.target, s.handle);
}

void TweenService::drop(size_t i) {
    // A curve can kill its own tween and then throw, which leads here twice; counting the slot
    // dead twice would upset activeCount().
    if (slots_[i].dead) return;
    retire(i);
    hooks_[i] = Hooks{};
}

void TweenService::unindex(const Object* target, std::uint32_t handle) {
    // The pointer serves only as a key, so this works after the object is gone. An object can have
    // several tweens, hence the match on the handle.
    auto [b, e] = byTarget_.equal_range(target);
    for (auto it = b; it != e; ++it)
        if (it->second == handle) {
            byTarget_.erase(it);
            --targetsInBucket_[bucketOf(target)];
            return;
        }
}

void TweenService::tick() {
    const long long frame = time_.frameCount();
    const double gameDelta = time_.deltaTime();
    const double realDelta = time_.unscaledDeltaTime();
    const size_t n = slots_.size();  // tweens added from here on start counting next frame
    for (size_t i = 0; i < n; ++i) {
        Slot& s = slots_[i];  // valid until the first user code below runs
        if (s.dead || s.bornFrame >= frame) continue;
        if (targetGone(s)) {
            drop(i);  // its object went away: dropped silently
            continue;
        }
        s.elapsed += s.realTime ? realDelta : gameDelta;
        if (!s.started) {
            // With a delay of 0.5, an elapsed sum of 0.499999 already counts as over instead of
            // costing another frame.
            if (s.elapsed < s.delay - kSlack) continue;
            begin(s);
        }
        const double run = s.elapsed - s.delay;
        // This also catches a duration of 0, which would otherwise divide by zero below. A long
        // frame can begin and land a tween in one tick.
        if (run >= s.duration - kSlack) {
            complete(i);
            continue;
        }
        const float e = progress(i, static_cast<float>(run / s.duration));
        if (!slots_[i].dead) apply(i, e, false);
    }
    // Compacting waits for the loop to end, because it shifts the positions that i and n rely on.
    if (deadCount_ > 0) compact();
}

void TweenService::compact() {
    size_t w = 0;
    for (size_t r = 0; r < slots_.size(); ++r) {
        if (slots_[r].dead) {
            freeHandles_.push_back(slots_[r].handle);
            continue;
        }
        // With slots A (dead), B and C, B moves to 0 and C to 1, and their entries follow so that
        // ids keep working. Slots before the first dead one stay put, which avoids moving an
        // element onto itself.
        if (w != r) {
            slots_[w] = std::move(slots_[r]);
            hooks_[w] = std::move(hooks_[r]);
            entries_[slots_[w].handle].dense = static_cast<std::uint32_t>(w);
        }
        ++w;
    }
    slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(w), slots_.end());
    hooks_.erase(hooks_.begin() + static_cast<std::ptrdiff_t>(w), hooks_.end());
    deadCount_ = 0;
}

void TweenService::clear() {
    for (size_t i = 0; i < slots_.size(); ++i) drop(i);
    // entries_ keeps its raised generations, so ids from before the clear match nothing
    // afterwards.
    compact();
    byTarget_.clear();
    targetsInBucket_.fill(0);
    ++changes_;
}

}  // namespace engine
