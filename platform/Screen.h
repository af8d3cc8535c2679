#pragma once

#include "platform/Platform.h"

namespace platform {

enum class ScreenOrientation {
    Portrait,
    PortraitUpsideDown,
    LandscapeLeft,
    LandscapeRight,
    AutoRotation
};

// The drawable area in pixels and the orientation the game asked for.
class Screen {
  public:
    virtual ~Screen() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual float dpi() const = 0;
    virtual ScreenOrientation orientation() const = 0;
    virtual void setOrientation(ScreenOrientation o) = 0;
    virtual int targetFrameRate() const = 0;
    virtual void setTargetFrameRate(int fps) = 0;
};

inline Screen& screen() {
    return *services().screen;
}

}  // namespace platform
