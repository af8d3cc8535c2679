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
    return splitMix(counter) | 1u;
}

}  // namespace

void ParticleEmitter::setStartColor(glm::vec4 c) {
    startColor_ = c;
    endColor_ = glm::vec4(c.x, c.y, c.z, 0.0f);
}

float ParticleEmitter::nextRandom() {
    if (rng_ == 0) rng_ = nextEmitterSeed();
    return float(splitMix(rng_) >> 40) / float(1ull << 24);
}

void ParticleEmitter::emit(int count) {
    if (count <= 0 || startLifetime_ <= 0.0f || !hasObject()) return;
    const glm::vec3 origin = object().position();
    const glm::quat rot = object().rotation();
    const float cosSpread = std::cos(glm::radians(std::clamp(spread_, 0.0f, 180.0f)));
    for (int i = 0; i < count && int(particles_.size()) < maxParticles_; ++i) {
        // Uniform over the spherical cap around +Y.
        const float cosTheta = 1.0f - nextRandom() * (1.0f - cosSpread);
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
}

void ParticleEmitter::play() {
    pendingPlay_ = false;
    played_ = true;
    emitting_ = true;
    elapsed_ = 0.0f;
    emitCarry_ = 0.0f;
    emit(burstCount_);
}

void ParticleEmitter::stop() {
    pendingPlay_ = false;
    emitting_ = false;
}

void ParticleEmitter::clear() {
    particles_.clear();
}

void ParticleEmitter::simulate(float dt) {
    if (dt > 0.0f) {
        const float fall = gravity_ * kGravity * dt;
        for (auto& p : particles_) {
            p.age += dt;
            p.velocity.y -= fall;
            p.position += p.velocity * dt;
            const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
            p.color = startColor_ + (endColor_ - startColor_) * t;
            p.size = startSize_ * (1.0f + (endSizeFactor_ - 1.0f) * t);
        }
        particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                        [](const Particle& p) { return p.age >= p.lifetime; }),
                         particles_.end());
        if (emitting_) {
            elapsed_ += dt;
            if (rateOverTime_ > 0.0f) {
                emitCarry_ += rateOverTime_ * dt;
                const int n = int(emitCarry_);
                emitCarry_ -= float(n);
                emit(n);
            }
            if (elapsed_ >= duration_) {
                if (looping_ && duration_ > 0.0f) {
                    elapsed_ = std::fmod(elapsed_, duration_);
                    emit(burstCount_);
                } else {
                    emitting_ = false;
                }
            }
        }
    }
    if (pendingPlay_) play();
}

std::string ParticleEmitter::describe() const {
    return fmt::format("{} {} particles",
                       emitting_ ? "emitting" : (isPlaying() ? "playing" : "stopped"),
                       particles_.size());
}

void ParticleEmitter::onEnable() {
    engine::ComponentRegistry<ParticleEmitter>::instance().add(*this);
    if (playOnAwake_ && !emitting_) pendingPlay_ = true;
}

void ParticleEmitter::onDisable() {
    engine::ComponentRegistry<ParticleEmitter>::instance().remove(*this);
    pendingPlay_ = false;
}

}  // namespace platform
