/*
 * Computes camera shake as position and rotation offsets from a named profile, a gain and a
 * running clock. The offsets depend only on those values, so asking twice between clock changes
 * gives the same answer. Position uses channels 0 to 2 and rotation 3 to 5, whose different phases
 * keep the axes from moving in step.
 */
#include <fmt/format.h>

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <string_view>

#include "platform/CameraRig.h"

namespace platform {

namespace {

struct NoiseProfile {
    std::string_view name;
    glm::vec3 position;  // amplitude per local axis, world units
    glm::vec3 rotation;  // amplitude per axis, degrees
    float frequency;     // base wobbles per second of noise clock
};

// The first entry is also the fallback, so keep Shake there: describe() reports that name for an
// empty profile.
constexpr NoiseProfile kProfiles[] = {
    {"Shake", {0.15f, 0.15f, 0.05f}, {0.6f, 0.6f, 0.9f}, 2.0f},
    {"Handheld", {0.05f, 0.05f, 0.02f}, {0.8f, 0.8f, 0.3f}, 0.4f},
    {"Gentle", {0.02f, 0.02f, 0.0f}, {0.2f, 0.2f, 0.1f}, 0.5f},
};

// An empty or unknown name gets the first profile instead of failing. The match is exact,
// including case.
const NoiseProfile& profileNamed(std::string_view name) {
    for (const auto& p : kProfiles)
        if (p.name == name) return p;
    return kProfiles[0];
}

// Two incommensurate sines per channel with fixed phases: smooth, never repeating exactly, and
// the same on every run.
float wobble(double clock, float frequency, int channel) {
    // Worked out in double so that a clock that has run for long still gives smooth steps. The
    // weights 0.6 and 0.4 add up to 1, so the result stays within -1 to 1 and a profile's
    // amplitudes are true limits at gain 1.
    const double w = glm::two_pi<double>() * frequency;
    const double phase1 = 1.7 * channel + 0.3;
    const double phase2 = 2.9 * channel + 1.1;
    return float(0.6 * std::sin(w * clock + phase1) + 0.4 * std::sin(w * 2.17 * clock + phase2));
}

}  // namespace

glm::vec3 CameraNoise::positionOffset() const {
    if (amplitudeGain_ == 0.0f) return glm::vec3(0.0f);
    const NoiseProfile& p = profileNamed(profile_);
    return amplitudeGain_ * glm::vec3(p.position.x * wobble(clock_, p.frequency, 0),
                                      p.position.y * wobble(clock_, p.frequency, 1),
                                      p.position.z * wobble(clock_, p.frequency, 2));
}

glm::vec3 CameraNoise::rotationOffsetDegrees() const {
    if (amplitudeGain_ == 0.0f) return glm::vec3(0.0f);
    const NoiseProfile& p = profileNamed(profile_);
    return amplitudeGain_ * glm::vec3(p.rotation.x * wobble(clock_, p.frequency, 3),
                                      p.rotation.y * wobble(clock_, p.frequency, 4),
                                      p.rotation.z * wobble(clock_, p.frequency, 5));
}

std::string CameraNoise::describe() const {
    return fmt::format("profile {} amplitude {:g} frequency {:g}",
                       profile_.empty() ? "Shake" : profile_, amplitudeGain_, frequencyGain_);
}

}  // namespace platform
