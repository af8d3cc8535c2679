/*
 * Starting a shake stores its settings and sets a countdown; update then runs the countdown and
 * writes the amplitude and frequency gains to one noise component. The shorter overload feeds the
 * stored values back into the full one, so the arguments of one shake become the defaults of the
 * next. While no shake runs the countdown is at or below zero and update returns at once.
 */
#include "presentation/VirtualCamShakeHandler.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"

namespace KestrunePackages::CameraTransition {

void VirtualCamShakeHandler::ShakeVirtualCamera(platform::VirtualCamera* shakeCam,
                                                float shakePowerParam, float shakeTimeParam,
                                                float frequencyGainParam, bool shakeEndWithFadeOut,
                                                float shakeFadeOutTime) {
    if (!shakeCam) {
        platform::logWarning("There is no virtual cam to shake! Please assign it.");
        return;
    }
    virtualCam = shakeCam->ref<platform::VirtualCamera>();
    if (!cameraNoise) {
        // Added once: later shakes drive this same noise, whichever camera they name.
        auto& noise = shakeCam->object().addComponent<platform::CameraNoise>();
        noise.setProfile(noisePreset);
        cameraNoise = noise.ref<platform::CameraNoise>();
        platform::logWarning("The virtual camera '" + shakeCam->object().name() +
                             "' had no noise profile; the preset shake profile '" + noisePreset +
                             "' has been set automatically.");
    }
    fadeOutTime = shakeFadeOutTime;
    shakeTime = shakeTimeParam;
    shakePower = shakePowerParam;
    frequencyGain = frequencyGainParam;
    shakeEndFadeOut = shakeEndWithFadeOut;
    shakeTimer = shakeTimeParam;
}

void VirtualCamShakeHandler::ShakeVirtualCamera(platform::VirtualCamera* shakeCam) {
    ShakeVirtualCamera(shakeCam, shakePower, shakeTime, frequencyGain, shakeEndFadeOut,
                       fadeOutTime);
}

void VirtualCamShakeHandler::ShakeWithInspectorValues() {
    ShakeVirtualCamera(testCam.get());
}

void VirtualCamShakeHandler::update() {
    if (shakeTimer <= 0.0f) return;
    platform::CameraNoise* noise = cameraNoise.get();
    if (!noise) {  // its camera has gone: nothing left to shake
        shakeTimer = 0.0f;
        return;
    }
    const float dt = platform::time().deltaTime();
    shakeTimer -= dt;
    // Full power is written on every running frame; the fade or the end of the shake below
    // overrides it within the same update.
    noise->setAmplitudeGain(shakePower);
    noise->setFrequencyGain(frequencyGain);
    if (fadeOutTime > shakeTime) {
        platform::logWarning(
            "'FadeOutTime' can't be larger than 'ShakeTime' ! It has been set to 1/4 of "
            "shakeTime.");
        // The replaced value is kept for later shakes too: a shakeTime of 0.4 with a fade of 0.6
        // leaves a fade of 0.1.
        fadeOutTime = shakeTime * 0.25f;
    }
    if (shakeEndFadeOut) {
        if (shakeTimer <= fadeOutTime) {
            // The frame that crosses into the fade adds its whole dt, so, starting from zero and
            // rounding aside, the interpolator is full no later than the timer runs out.
            fadeInterpolator += dt;
            // A fade time of zero gives 1 directly, which avoids dividing by zero and silences the
            // noise in one step.
            const float t =
                fadeOutTime > 0.0f ? std::clamp(fadeInterpolator / fadeOutTime, 0.0f, 1.0f) : 1.0f;
            noise->setAmplitudeGain(shakePower + (0.0f - shakePower) * t);
            if (fadeInterpolator >= fadeOutTime) {
                shakeTimer = 0.0f;
                fadeInterpolator = 0.0f;
            }
        }
    } else if (shakeTimer <= 0.0f) {
        // Without a fade the last write has to be zero: later updates return before they reach the
        // noise and would leave it at full power.
        shakeTimer = 0.0f;
        noise->setAmplitudeGain(0.0f);
    }
}

std::string VirtualCamShakeHandler::describe() const {
    return fmt::format("timer {:g} power {:g} frequency {:g} fade {:g}", shakeTimer, shakePower,
                       frequencyGain, shakeEndFadeOut ? fadeOutTime : 0.0f);
}

}  // namespace KestrunePackages::CameraTransition
