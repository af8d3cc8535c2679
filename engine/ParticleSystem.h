#pragma once

namespace engine {

// Frame stage 5, after the tweens: steps every enabled particle emitter on an active object by the
// frame's game time, and destroys the objects of finished emitters that asked for it.
class ParticleSystem {
  public:
    void step(float dt);
};

}  // namespace engine
