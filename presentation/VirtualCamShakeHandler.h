#pragma once

#include <string>

#include "foundation/Singleton.h"
#include "platform/CameraRig.h"

namespace KestrunePackages::CameraTransition {

// Shakes a virtual camera through its noise component for a while, optionally fading the
// amplitude out over the shake's last moments.
class VirtualCamShakeHandler : public Kestrune::Core::Singleton<VirtualCamShakeHandler> {
  public:
    void ShakeVirtualCamera(platform::VirtualCamera* shakeCam, float shakePowerParam,
                            float shakeTimeParam, float frequencyGainParam,
                            bool shakeEndWithFadeOut, float shakeFadeOutTime);
    // With the handler's current values.
    void ShakeVirtualCamera(platform::VirtualCamera* shakeCam);
    // Shakes the test camera with the current values (for a control or the designer).
    void ShakeWithInspectorValues();

    // Designer-set.
    void SetTestCam(platform::Ref<platform::VirtualCamera> cam) { testCam = std::move(cam); }
    void SetNoisePreset(std::string profile) { noisePreset = std::move(profile); }
    void SetDefaults(float time, float power, float frequency, bool fadeOut, float fadeTime) {
        shakeTime = time;
        shakePower = power;
        frequencyGain = frequency;
        shakeEndFadeOut = fadeOut;
        fadeOutTime = fadeTime;
    }

    // Readouts for the dump and tests.
    float ShakeTimer() const { return shakeTimer; }
    float FadeOutTime() const { return fadeOutTime; }
    float FadeInterpolator() const { return fadeInterpolator; }
    const platform::CameraNoise* CameraNoiseInUse() const { return cameraNoise.get(); }
    const platform::VirtualCamera* ShakenCamera() const { return virtualCam.get(); }

    void update() override;
    std::string describe() const override;

  private:
    platform::Ref<platform::VirtualCamera> testCam;
    float shakeTime = 0.5f;
    float shakePower = 0.5f;
    float frequencyGain = 3.0f;
    bool shakeEndFadeOut = true;
    float fadeOutTime = 0.15f;
    std::string noisePreset = "Shake";
    float shakeTimer = 0.0f;
    float fadeInterpolator = 0.0f;
    platform::Ref<platform::VirtualCamera> virtualCam;
    platform::Ref<platform::CameraNoise> cameraNoise;
};

}  // namespace KestrunePackages::CameraTransition
