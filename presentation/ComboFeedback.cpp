/*
 * Runs the combo pop-up as a chain of tweens in which each step is started by the completion of
 * the one before, ending with the object's destruction. The callbacks carry Ref handles and check
 * them, since the pop-up can go while a step is pending. Text and size belong before start(),
 * which begins the chain.
 */
#include "presentation/ComboFeedback.h"

#include <string>

#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/Tweens.h"
#include "platform/Widgets.h"

// Without a label this does nothing. A bonus of zero or less leaves out the suffix: 4 and 15 give
// "COMBO x4 +15", 4 and 0 give "COMBO x4".
void ComboFeedback::SetComboText(int comboVal, int bonus) {
    if (!comboText) return;
    std::string text = "COMBO x" + std::to_string(comboVal);
    if (bonus > 0) text += " +" + std::to_string(bonus);
    comboText->setText(std::move(text));
}

void ComboFeedback::SetSize(float s) {
    size = s;
    // Applied at once, not left to start(); size 1.5 with the default initScale gives 0.3.
    object().setLocalScale(initScale * size);
}

void ComboFeedback::start() {
    platform::SceneObject& self = object();
    platform::Ref<ComboFeedback> me = ref<ComboFeedback>();
    self.setLocalScale(initScale * size);
    platform::tweens()
        .scale(self, glm::vec3(size), scaleTime)
        .setEase(platform::Ease::Linear)
        .onComplete([me] {
            ComboFeedback* c = me.get();
            if (!c) return;
            // Scaled by size to stay in proportion: at size 2 the punch is 0.3 on x and y.
            platform::tweens()
                .punchScale(c->object(), glm::vec3(0.15f, 0.15f, 0.0f) * c->size, 0.6f, 4, 1.0f)
                .onComplete([me] {
                    ComboFeedback* c2 = me.get();
                    if (!c2) return;
                    // Linked to the pop-up so it is dropped if the pop-up goes first.
                    platform::tweens()
                        .delayedCall(0.4f,
                                     [me] {
                                         if (ComboFeedback* c3 = me.get()) c3->ScaleDownAnim();
                                     })
                        .setTarget(c2->object());
                });
        });
}

void ComboFeedback::ScaleDownAnim() {
    platform::Ref<platform::SceneObject> selfRef = objectRef();
    platform::tweens()
        .scale(object(), initScale * size, scaleTime)
        .setEase(platform::Ease::InBack)
        .onComplete([selfRef] {
            if (platform::SceneObject* o = selfRef.get()) {
                // Tweens still bound to the object are dropped before it is destroyed.
                platform::tweens().kill(*o);
                platform::scenes().destroy(*o);
            }
        });
}

void ComboFeedback::onCloned(const platform::CloneMap& map) {
    // Points the clone at its own label instead of the template's.
    comboText = map.remap(comboText);
}

std::string ComboFeedback::describe() const {
    return comboText ? "combo pop-up " + comboText->text() : "combo pop-up";
}
