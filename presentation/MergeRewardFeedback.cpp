#include "presentation/MergeRewardFeedback.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Camera.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/Screen.h"
#include "platform/Tweens.h"
#include "platform/Widgets.h"

namespace {

// Pixels kept between a pop-up and the screen's side.
constexpr float kScreenMargin = 12.0f;

// The widget's left and right ends along `axis` in the world, at its full size.
glm::vec2 extentAlong(const platform::SceneObject& widget, glm::vec3 origin, glm::vec3 axis) {
    const auto* rect = widget.getComponent<platform::RectTransform>();
    const float half = rect ? rect->sizeDelta().x * widget.lossyScale().x * 0.5f : 0.0f;
    const float centre = glm::dot(widget.position() - origin, axis);
    return {centre - half, centre + half};
}

}  // namespace

void MergeRewardFeedback::SetMoneyText(int _moneyVal) {
    if (!moneyText) return;
    std::string text =
        "+";  // appended, not concatenated: GCC 12 warns wrongly on "+" + std::string
    text += std::to_string(_moneyVal);
    moneyText->setText(std::move(text));
}

void MergeRewardFeedback::start() {
    platform::SceneObject& self = object();
    platform::Tweens& tw = platform::tweens();
    platform::Ref<platform::SceneObject> selfRef = objectRef();
    KeepOnScreen();

    // Rise; the end of the rise removes the pop-up.
    tw.move(self, self.position() + glm::vec3(0.0f, rise, 0.0f), moveUpTime)
        .setEase(platform::Ease::OutQuad)
        .onComplete([selfRef] {
            if (platform::SceneObject* o = selfRef.get()) {
                platform::tweens().kill(*o);
                platform::scenes().destroy(*o);
            }
        });
    // Grow.
    self.setLocalScale(initScale);
    tw.scale(self, glm::vec3(1.0f), scaleUpTime).setEase(platform::Ease::OutQuad);
    // Shrink away, after a while.
    tw.scale(self, glm::vec3(0.0f), shrinkTime)
        .setDelay(std::max(shrinkDelay, scaleUpTime))
        .setEase(platform::Ease::InQuad);
}

void MergeRewardFeedback::KeepOnScreen() {
    // Over a slot at the board's side the coin and amount could reach past the screen's edge,
    // at the start of the rise or, seen in perspective, at its top: the pop-up moves sideways
    // before it starts rising, until all of it is in view all the way up.
    const platform::Camera* camera = platform::Camera::main();
    const auto width = static_cast<float>(platform::screen().width());
    if (!camera || width <= 0.0f) return;
    platform::SceneObject& self = object();
    const glm::vec3 origin = self.position();
    const glm::vec3 axis = glm::normalize(glm::vec3(self.localToWorld()[0]));
    glm::vec2 span(0.0f);
    bool any = false;
    for (const platform::SceneObject* w :
         {moneyImage ? &moneyImage->object() : nullptr, moneyText ? &moneyText->object() : nullptr})
        if (w) {
            const glm::vec2 e = extentAlong(*w, origin, axis);
            span = any ? glm::vec2(std::min(span.x, e.x), std::max(span.y, e.y)) : e;
            any = true;
        }
    if (!any || span.y <= span.x) return;
    // The sideways move, in world units, that brings the pop-up into view at `at`.
    auto needed = [&](glm::vec3 at) {
        const float left = camera->worldToScreenPoint(at + axis * span.x).x;
        const float right = camera->worldToScreenPoint(at + axis * span.y).x;
        if (right <= left) return 0.0f;
        const float perUnit = (right - left) / (span.y - span.x);
        float px = 0.0f;
        if (right - left > width - 2.0f * kScreenMargin)
            px = width * 0.5f - (left + right) * 0.5f;
        else if (left < kScreenMargin)
            px = kScreenMargin - left;
        else if (right > width - kScreenMargin)
            px = width - kScreenMargin - right;
        return px / perUnit;
    };
    const float low = needed(origin), high = needed(origin + glm::vec3(0.0f, rise, 0.0f));
    const float shift = std::abs(high) > std::abs(low) ? high : low;
    if (shift != 0.0f) self.setPosition(origin + axis * shift);
}

void MergeRewardFeedback::onCloned(const platform::CloneMap& map) {
    moneyImage = map.remap(moneyImage);
    moneyText = map.remap(moneyText);
}

std::string MergeRewardFeedback::describe() const {
    return moneyText ? "money pop-up " + moneyText->text() : "money pop-up";
}
