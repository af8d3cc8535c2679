/*
 * Emits particles and moves them, putting off per-particle work until it is needed. simulate()
 * records each step, ages and removes whole cohorts, then emits by rate and burst; catchUp()
 * replays the recorded steps and refreshes colour and size. Cohorts cover particles_ in order,
 * each owning the next count entries, so the two lists must change together.
 */
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/ComponentRegistry.h"
#include "platform/Rendering.h"
#include "platform/SceneObject.h"

namespace platform {

namespace {

std::uint64_t splitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Seeds differ per emitter in the order they first play, so a run is the same every time.
std::uint64_t nextEmitterSeed() {
    static std::uint64_t counter = 0x5EEDull;
    // Setting the lowest bit keeps the seed from being 0, which rng_ uses to mean not yet seeded.
    return splitMix(counter) | 1u;
}

}  // namespace

void ParticleEmitter::setStartColor(glm::vec4 c) {
    // Live particles are settled with the old colours first; they take the new ones at the next
    // catch-up that has steps to replay.
    catchUp();
    startColor_ = c;
    endColor_ = glm::vec4(c.x, c.y, c.z, 0.0f);
}

float ParticleEmitter::nextRandom() {
    if (rng_ == 0) rng_ = nextEmitterSeed();
    // The top 24 bits divided by 2^24 fit a float exactly, so the result lies in [0, 1) and never
    // rounds up to 1.
    return float(splitMix(rng_) >> 40) / float(1ull << 24);
}

void ParticleEmitter::emit(int count) {
    if (count <= 0 || startLifetime_ <= 0.0f || !hasObject()) return;
    catchUp();  // the deferred steps are the older particles' alone
    const std::size_t before = particles_.size();
    const glm::vec3 origin = object().position();
    const glm::quat rot = object().rotation();
    const float cosSpread = std::cos(glm::radians(std::clamp(spread_, 0.0f, 180.0f)));
    for (int i = 0; i < count && int(particles_.size()) < maxParticles_; ++i) {
        // Uniform over the spherical cap around +Y.
        const float cosTheta = 1.0f - nextRandom() * (1.0f - cosSpread);
        // With spread 90 and a draw of 0.25, cosTheta is 0.75 and sinTheta about 0.66. The max()
        // keeps rounding from passing a negative number to sqrt.
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = nextRandom() * glm::two_pi<float>();
        const glm::vec3 local(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
        Particle p;
        p.position = origin;
        p.velocity = rot * local * startSpeed_;
        p.color = startColor_;
        p.size = startSize_;
        p.lifetime = startLifetime_;
        particles_.push_back(p);
    }
    // Counts what was really added, as maxParticles_ may cut a burst short: with 95 live, a limit
    // of 100 and count 10, the cohort holds 5.
    if (particles_.size() > before)
        cohorts_.push_back(Cohort{particles_.size() - before, 0.0f, startLifetime_});
}

void ParticleEmitter::play() {
    pendingPlay_ = false;
    played_ = true;
    emitting_ = true;
    elapsed_ = 0.0f;
    emitCarry_ = 0.0f;
    emit(burstCount_);
}

// Live particles stay and keep ageing in simulate(); clear() is what removes them.
void ParticleEmitter::stop() {
    pendingPlay_ = false;
    emitting_ = false;
}

void ParticleEmitter::clear() {
    particles_.clear();
    cohorts_.clear();
    deferred_.clear();
    deferredSteps_ = 0;
}

void ParticleEmitter::catchUp() const {
    if (deferred_.empty()) return;
    // Velocity changes before position in every step, and steps run in recorded order, so the
    // motion matches stepping at once.
    for (const Motion& m : deferred_)
        for (int k = 0; k < m.times; ++k)
            for (auto& p : particles_) {
                p.velocity.y -= m.fall;
                p.position += p.velocity * m.dt;
            }
    deferred_.clear();
    deferredSteps_ = 0;
    std::size_t first = 0;
    for (const Cohort& c : cohorts_) {
        const float t = std::clamp(c.age / c.lifetime, 0.0f, 1.0f);
        const glm::vec4 color = startColor_ + (endColor_ - startColor_) * t;
        // With startSize_ 2, endSizeFactor_ 0.5 and half the lifetime gone, the size is 1.5.
        const float size = startSize_ * (1.0f + (endSizeFactor_ - 1.0f) * t);
        for (std::size_t i = first; i < first + c.count; ++i) {
            Particle& p = particles_[i];
            p.age = c.age;
            p.color = color;
            p.size = size;
        }
        first += c.count;
    }
}

void ParticleEmitter::simulate(float dt) {
    if (dt > 0.0f) {
        if (!particles_.empty()) {
            // Bounds both the recorded steps and the cost of one replay.
            if (deferredSteps_ >= kMaxDeferredSteps) catchUp();
            const Motion step{dt, gravity_ * kGravity * dt, 1};
            // Exact comparison is enough: a steady frame time repeats the same values and
            // collapses into one entry.
            if (!deferred_.empty() && deferred_.back().dt == step.dt &&
                deferred_.back().fall == step.fall)
                ++deferred_.back().times;
            else
                deferred_.push_back(step);
            ++deferredSteps_;
            // Bursts that ran out leave now, whether or not anybody looks.
            std::size_t first = 0;
            std::size_t kept = 0;
            // Survivors are compacted in place. If cohorts of 10 and 5 lose the first, entries 0
            // to 9 are erased and first stays 0, where the second now begins.
            for (Cohort& c : cohorts_) {
                c.age += dt;
                if (c.age >= c.lifetime) {
                    particles_.erase(
                        particles_.begin() + static_cast<std::ptrdiff_t>(first),
                        particles_.begin() + static_cast<std::ptrdiff_t>(first + c.count));
                    continue;
                }
                first += c.count;
                cohorts_[kept++] = c;
            }
            cohorts_.resize(kept);
            if (particles_.empty()) {
                deferred_.clear();
                deferredSteps_ = 0;
            }
        }
        if (emitting_) {
            elapsed_ += dt;
            if (rateOverTime_ > 0.0f) {
                // The fraction carries over: rate 10 and dt 0.25 give 2.5, so 2 are emitted now
                // and 3 on the next step.
                emitCarry_ += rateOverTime_ * dt;
                const int n = int(emitCarry_);
                emitCarry_ -= float(n);
                emit(n);
            }
            if (elapsed_ >= duration_) {
                if (looping_ && duration_ > 0.0f) {
                    // Keeps the overshoot, so 2.5 with a duration of 2 continues from 0.5. A step
                    // spanning several durations still gives one burst.
                    elapsed_ = std::fmod(elapsed_, duration_);
                    emit(burstCount_);
                } else {
                    emitting_ = false;
                }
            }
        }
    }
    // Comes after the stepping, so the opening burst is not aged by this step, and runs even when
    // dt is 0.
    if (pendingPlay_) play();
}

std::string ParticleEmitter::describe() const {
    return fmt::format("{} {} particles",
                       emitting_ ? "emitting" : (isPlaying() ? "playing" : "stopped"),
                       particles_.size());
}

void ParticleEmitter::onEnable() {
    engine::ComponentRegistry<ParticleEmitter>::instance().add(*this);
    // The burst waits for the next simulate(), so settings changed before then still apply to it.
    if (playOnAwake_ && !emitting_) pendingPlay_ = true;
}

void ParticleEmitter::onDisable() {
    engine::ComponentRegistry<ParticleEmitter>::instance().remove(*this);
    // emitting_ is left alone, so an emitter disabled while emitting resumes on enable without a
    // new opening burst.
    pendingPlay_ = false;
}

}  // namespace platform
