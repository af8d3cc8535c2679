#pragma once

#include <vector>

#include "presentation/Particle.h"

// The effects catalogue. Lookups take the first entry of a kind.
struct ParticlesConfig {
    std::vector<Particle> particles;

    // The first entry of the kind, nullptr when the catalogue has none.
    const Particle* Find(ParticleType type) const {
        for (const Particle& p : particles)
            if (p.particleType == type) return &p;
        return nullptr;
    }
};
