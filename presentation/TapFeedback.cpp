#include "presentation/TapFeedback.h"

#include <cmath>
#include <string>

#include "platform/SceneObject.h"
#include "platform/Tweens.h"
#include "platform/Widgets.h"
#include "presentation/MergeRewardFeedback.h"
#include "presentation/ParticleManager.h"

namespace {

// Four swings that die away; 0 at both ends.
float swing(float t) {
    return std::sin(t * 6.2831853f * 4.0f) * (1.0f - t);
}

constexpr glm::vec4 kMissingColor{1.0f, 0.42f, 0.38f, 1.0f};

// Runs `pose` with the swing of the moment for kShakeTime; a swing already running on the
// target ends first, so it is back at rest before the next one reads its rest pose.
template <class Pose>
void swingOf(platform::SceneObject& target, Pose pose) {
    platform::Tweens& tw = platform::tweens();
    tw.kill(target, true);
    platform::Ref<platform::SceneObject> ref = target.ref();
    auto setter = [ref, apply = pose(target)](float t) {
        if (platform::SceneObject* o = ref.get()) apply(*o, swing(t));
    };
    tw.value(0.0f, 1.0f, TapFeedback::kShakeTime, setter)
        .setEase(platform::Ease::Linear)
        .setTarget(target);
}

}  // namespace

void TapFeedback::Shake(platform::SceneObject& target) {
    swingOf(target, [](platform::SceneObject& o) {
        return [rest = o.localPosition()](platform::SceneObject& s, float w) {
            s.setLocalPosition(rest + glm::vec3(kShakeWidth * w, 0.0f, 0.0f));
        };
    });
}

void TapFeedback::Wiggle(platform::SceneObject& target) {
    swingOf(target, [](platform::SceneObject& o) {
        return [rest = o.localEulerAngles()](platform::SceneObject& s, float w) {
            s.setLocalEulerAngles(rest + glm::vec3(0.0f, 0.0f, 7.0f * w));
        };
    });
}

void TapFeedback::MissingMoney(platform::SceneObject& at, int amount) {
    ParticleManager* particles = ParticleManager::Existing();
    if (!particles || amount <= 0) return;
    platform::Ref<platform::SceneObject> popup = particles->PlayParticle(
        ParticleType::MergeMoney, at.position() + glm::vec3(0.0f, 1.2f, 0.0f), nullptr);
    if (!popup) return;
    if (auto* fb = popup->getComponent<MergeRewardFeedback>(); fb && fb->moneyText) {
        platform::Label& label = *fb->moneyText;
        const std::string text = std::to_string(amount) + " more";
        label.setText(text);
        label.setColor(kMissingColor);
        // Wide enough for the words on one line (bold letters such as "m" run wider than
        // digits), growing to the right of the coin.
        if (auto* rect = label.object().getComponent<platform::RectTransform>()) {
            const float wide = static_cast<float>(text.size()) * label.fontSize() * 0.8f;
            const float grow = wide - rect->sizeDelta().x;
            if (grow > 0.0f) {
                rect->setSizeDelta({wide, rect->sizeDelta().y});
                label.object().setLocalPosition(label.object().localPosition() +
                                                glm::vec3(grow * 0.5f, 0.0f, 0.0f));
            }
        }
    }
}
