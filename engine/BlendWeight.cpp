/*
 * Gives each blend style a printable name and a curve that turns blend progress into a weight from
 * 0 to 1.
 */
#include <algorithm>

#include "platform/CameraRig.h"

namespace platform {

const char* blendStyleName(BlendStyle s) {
    switch (s) {
        case BlendStyle::Cut:
            return "Cut";
        case BlendStyle::EaseInOut:
            return "EaseInOut";
        case BlendStyle::EaseIn:
            return "EaseIn";
        case BlendStyle::EaseOut:
            return "EaseOut";
        case BlendStyle::HardIn:
            return "HardIn";
        case BlendStyle::HardOut:
            return "HardOut";
        case BlendStyle::Linear:
            return "Linear";
        case BlendStyle::Custom:
            return "Custom";
    }
    // Reached only by a value outside the enumerators above.
    return "?";
}

float blendWeight(BlendStyle style, float t, const std::function<float(float)>& custom) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (style) {
        // Full weight at once, even at t = 0.
        case BlendStyle::Cut:
            return 1.0f;
        case BlendStyle::EaseInOut:
            return t * t * (3.0f - 2.0f * t);
        case BlendStyle::EaseIn:
            return t * t;
        case BlendStyle::EaseOut:
            // EaseIn mirrored: at t = 0.5 this gives 0.75 where EaseIn gives 0.25.
            return 1.0f - (1.0f - t) * (1.0f - t);
        case BlendStyle::HardIn:
            return t * t * t;
        case BlendStyle::HardOut: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case BlendStyle::Linear:
            return t;
        case BlendStyle::Custom:
            // A custom curve may overshoot, so its result is clamped; an empty function would
            // throw when called, so it falls back to linear.
            return custom ? std::clamp(custom(t), 0.0f, 1.0f) : t;
    }
    return t;
}

}  // namespace platform
