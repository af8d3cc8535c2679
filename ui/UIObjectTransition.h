#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Tweens.h"
#include "ui/SlideDirection.h"
#include "ui/TransitionType.h"

namespace platform {
class Image;
class SceneObject;
}  // namespace platform

// Animates a screen element in and out: grow, fade or slide in; shrink, fade or slide out.
// The turn-on plays by itself each time the element is enabled (after a delay) when it is set
// to. Slides are laid out in canvas units from the element's anchored place, so they follow the
// screen when the window is resized.
class UIObjectTransition : public platform::Cloneable<UIObjectTransition> {
  public:
    // Where the element is in its cycle (state dump, tests).
    enum class Phase { Start, WaitingToTurnOn, TurningOn, On, TurningOff, Off };

    // Designer-set.
    bool turnOnAtStart = false;
    float turnOnDelayTime = 1.0f;
    std::optional<platform::Ease> animEase;  // unset: the tween service's default
    bool useCustomAnimCurve = false;
    // Points (progress, eased progress) of a designer-drawn curve, joined by straight lines.
    std::vector<std::pair<float, float>> customAnimCurve;
    TransitionType turnOnTransition = TransitionType::Scale;
    float turnOnScaleValue = 1.0f;
    SlideDirection slideInFrom = SlideDirection::Up;
    platform::Ref<platform::SceneObject> customSlideInPoint;
    float turnOnFadeValue = 1.0f;
    float turnOnDuration = 0.5f;  // the turn-on, the shrink and the slide-out
    TransitionType turnOffTransition = TransitionType::Scale;
    SlideDirection slideOutTo = SlideDirection::Up;
    platform::Ref<platform::SceneObject> customSlideOutPoint;
    float turnOffDuration = 0.5f;  // the fade-out

    void TurnOnTransitionWithDelay();
    void TurnOnTransition();
    void TurnOffTransition();
    // Shows an element that a scale or fade turn-off left active: back to the turn-on start,
    // then the turn-on as an enable would play it.
    void ReplayTurnOn();

    Phase CurrentPhase() const { return phase_; }
    static const char* PhaseName(Phase phase);
    // Hidden by its last turn-off (or parked at its turn-on start) while still active.
    bool IsHiddenWhileActive() const;
    glm::vec3 InitPos() const { return initPos; }
    glm::vec3 BeforeSlidePos() const;
    glm::vec3 AfterSlidePos() const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    std::string describe() const override;

  private:
    void SetStartSettings();
    void ScaleUpAnim();
    void FadeAnim(bool isFadeIn);
    void SlideInAnim();
    void ScaleDownAnim();
    void SlideOutAnim();
    void SetPosition(glm::vec3 position);
    void CancelPendingTurnOn();
    // Gives the image back the alpha it was designed with (a fade-out left it clear).
    void RestoreAlpha();

    // A place of the element: an anchored position in canvas units where it has a rectangle
    // (so it follows the screen), a world position otherwise and for custom points.
    struct Place {
        bool anchored = false;
        glm::vec2 anchoredPosition{0.0f};
        glm::vec3 world{0.0f};
    };
    Place Home() const;
    Place OffScreen(SlideDirection direction, bool slideIn) const;
    glm::vec3 WorldOf(const Place& place) const;
    void Put(const Place& place);
    platform::Tween MoveTo(const Place& place, float duration);
    platform::Tween& Eased(platform::Tween& tween) const;
    platform::Image* FadeImage() const;

    bool isInitPosSet = false;
    glm::vec3 initPos{0.0f};
    glm::vec2 initAnchored_{0.0f};
    bool hasRect_ = false;
    std::optional<float> restingAlpha_;  // the image's own alpha, taken at creation
    Phase phase_ = Phase::Start;
    platform::Tween pendingTurnOn_;
};
