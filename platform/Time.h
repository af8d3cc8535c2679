#pragma once

#include "platform/Platform.h"

namespace platform {

// Game time (scaled by timeScale) and real time for the current frame.
class Time {
  public:
    virtual ~Time() = default;
    virtual float deltaTime() const = 0;          // game seconds this frame
    virtual float unscaledDeltaTime() const = 0;  // real seconds this frame
    virtual double time() const = 0;              // game seconds since start
    virtual double unscaledTime() const = 0;      // real seconds since start
    virtual float timeScale() const = 0;
    virtual void setTimeScale(float scale) = 0;
    virtual float fixedDeltaTime() const = 0;  // physics step setting
    virtual void setFixedDeltaTime(float step) = 0;
    virtual long long frameCount() const = 0;
};

inline Time& time() {
    return *services().time;
}

}  // namespace platform
