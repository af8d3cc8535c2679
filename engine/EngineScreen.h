/*
 * Plain storage for what the front end says about the display: the setters record a value and the
 * getters hand it back, with no other effect here.
 */
#pragma once

#include "platform/Screen.h"

namespace engine {

// Screen size as the front end reports it; headless runs use the portrait default.
class EngineScreen final : public platform::Screen {
  public:
    int width() const override { return width_; }
    int height() const override { return height_; }
    float dpi() const override { return dpi_; }
    platform::ScreenOrientation orientation() const override { return orientation_; }
    void setOrientation(platform::ScreenOrientation o) override { orientation_ = o; }
    int targetFrameRate() const override { return targetFps_; }
    void setTargetFrameRate(int fps) override { targetFps_ = fps; }

    // A zero or negative side becomes 1, so code that divides by the width or height still works:
    // resize(0, 720) is kept as 1 x 720. The dpi is stored as given.
    void resize(int width, int height, float dpi = 96.0f) {
        width_ = width > 0 ? width : 1;
        height_ = height > 0 ? height : 1;
        dpi_ = dpi;
    }

  private:
    int width_ = 540;
    int height_ = 960;
    float dpi_ = 96.0f;
    platform::ScreenOrientation orientation_ = platform::ScreenOrientation::Portrait;
    int targetFps_ = 60;
};

}  // namespace engine
