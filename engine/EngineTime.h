/*
 * Keeps a scaled game clock and a real clock, which advance() moves together once per frame. The
 * getters return what that call stored, so the readings hold still until the next frame.
 */
#pragma once

#include "platform/Time.h"

namespace engine {

class EngineTime final : public platform::Time {
  public:
    float deltaTime() const override { return delta_; }
    float unscaledDeltaTime() const override { return unscaledDelta_; }
    double time() const override { return time_; }
    double unscaledTime() const override { return unscaledTime_; }
    float timeScale() const override { return scale_; }
    // A negative scale becomes 0: game time can stop, but the scale cannot turn it backwards.
    void setTimeScale(float scale) override { scale_ = scale < 0.0f ? 0.0f : scale; }
    float fixedDeltaTime() const override { return fixedDelta_; }
    void setFixedDeltaTime(float step) override {
        // A step of zero or less is ignored and the previous one stays.
        if (step > 0.0f) fixedDelta_ = step;
    }
    long long frameCount() const override { return frames_; }

    // Frame stage 1: game delta = real delta x time scale.
    void advance(double realDelta) {
        unscaledDelta_ = static_cast<float>(realDelta);
        delta_ = static_cast<float>(realDelta * scale_);
        unscaledTime_ += realDelta;
        // Sums the double, not the rounded float delta_, so long sessions do not drift. At scale
        // 0.5 a real delta of 0.02 adds 0.01 here and 0.02 to unscaledTime_.
        time_ += realDelta * scale_;
        ++frames_;
    }

  private:
    float delta_ = 0.0f;
    float unscaledDelta_ = 0.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    float scale_ = 1.0f;
    float fixedDelta_ = 0.02f;
    long long frames_ = 0;
};

}  // namespace engine
