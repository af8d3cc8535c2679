#include "presentation/MergeRewardFeedback.h"

#include <string>

#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/Tweens.h"
#include "platform/Widgets.h"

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

    // Rise; the end of the rise removes the pop-up.
    tw.move(self, self.position() + glm::vec3(0.0f, 3.0f, 0.0f), moveUpTime)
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
    // Fade, after a while. These tweens have the widgets as targets, which are children of
    // the pop-up, so they go with it.
    if (moneyImage)
        tw.fadeImage(*moneyImage, 0.0f, fadeTime)
            .setDelay(fadeDelay)
            .setEase(platform::Ease::Linear);
    if (moneyText)
        tw.fadeLabel(*moneyText, 0.0f, fadeTime)
            .setDelay(fadeDelay)
            .setEase(platform::Ease::Linear);
}

void MergeRewardFeedback::onCloned(const platform::CloneMap& map) {
    moneyImage = map.remap(moneyImage);
    moneyText = map.remap(moneyText);
}

std::string MergeRewardFeedback::describe() const {
    return moneyText ? "money pop-up " + moneyText->text() : "money pop-up";
}
