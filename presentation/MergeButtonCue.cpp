/*
 * Shows on the merge button how many slots are complete: a badge with the count, full colour and a
 * slow pulse, or a dimmed face at zero. start builds the badge and hooks the button; update
 * compares the count with shown_ and calls Show on a change. shown_ ties them together, as the
 * click handler reads it too.
 */
#include "presentation/MergeButtonCue.h"

#include <cmath>
#include <string>

#include "board/Grid.h"
#include "board/KeySlot.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "platform/Widgets.h"
#include "presentation/TapFeedback.h"

namespace {

// The badge sits on the button's top right corner, in canvas units.
constexpr float kBadgeSize = 86.0f;
constexpr glm::vec4 kBadgeColor{0.86f, 0.13f, 0.2f, 1.0f};
// An idle button keeps its colour but gives up some of its strength.
constexpr float kIdleDim = 0.3f;

// Counts live references only; with no grid yet the answer is 0, which shows as idle.
int completeSlots() {
    const Grid* grid = Grid::Existing();
    if (!grid) return 0;
    int n = 0;
    for (const auto& s : grid->completedKeySlotList)
        if (s) ++n;
    return n;
}

}  // namespace

void MergeButtonCue::start() {
    platform::SceneObject& self = object();
    face_ = self.getComponent<platform::Image>()
                ? self.getComponent<platform::Image>()->ref<platform::Image>()
                : platform::Ref<platform::Image>();
    // Kept before the first Show, which tints the face; later tints start from this colour and so
    // do not add up.
    if (face_) faceColor_ = face_->color();

    platform::Ref<platform::SceneObject> b = platform::scenes().createObject("MergeBadge");
    b->setLayer(platform::Layers::kUI);
    b->setParent(&self, false);
    auto& rect = b->addComponent<platform::RectTransform>();
    rect.setAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    rect.setSizeDelta(glm::vec2(kBadgeSize));
    rect.setAnchoredPosition({-kBadgeSize * 0.3f, -kBadgeSize * 0.3f});
    b->addComponent<platform::Image>("", kBadgeColor).setRaycastTarget(false);
    platform::Ref<platform::SceneObject> t = platform::scenes().createObject("MergeBadgeText");
    t->setLayer(platform::Layers::kUI);
    t->setParent(b.get(), false);
    t->addComponent<platform::RectTransform>().stretchToParent();
    auto& label = t->addComponent<platform::Label>("");
    label.setFontSize(kBadgeSize * 0.62f);
    label.setBold(true);
    label.setColor(glm::vec4(1.0f));
    label.setRaycastTarget(false);
    badge = b;
    badgeText = label.ref<platform::Label>();
    // Needs the face, badge and text references set above.
    Show(completeSlots());
    // A press with nothing complete merges nothing: the button shakes its head.
    if (auto* button = self.getComponent<platform::Button>()) {
        // The listener holds a reference, not `this`, so a click after the cue is gone does
        // nothing.
        platform::Ref<MergeButtonCue> cue = ref<MergeButtonCue>();
        button->onClick.addListener([cue] {
            if (MergeButtonCue* c = cue.get(); c && c->shown_ == 0)
                TapFeedback::Wiggle(c->object());
        });
    }
}

void MergeButtonCue::update() {
    const int complete = completeSlots();
    if (complete != shown_) Show(complete);
    if (complete == 0) return;
    // Unscaled time keeps the pulse going while the game's time is slowed or paused.
    phase_ = std::fmod(phase_ + platform::time().unscaledDeltaTime() / kPulsePeriod, 1.0f);
    // Phase 0 gives 0, 0.25 gives 0.5 and 0.5 gives 1, so each pulse starts and ends at normal
    // size.
    const float wave = 0.5f - 0.5f * std::cos(phase_ * 6.2831853f);
    object().setLocalScale(glm::vec3(1.0f + kPulseGrowth * wave, 1.0f + kPulseGrowth * wave, 1.0f));
}

void MergeButtonCue::onDisable() {
    if (hasObject()) object().setLocalScale(glm::vec3(1.0f));
    // No count equals -1, so the next update after enabling calls Show again.
    shown_ = -1;
}

void MergeButtonCue::Show(int complete) {
    shown_ = complete;
    phase_ = 0.0f;
    object().setLocalScale(glm::vec3(1.0f));
    if (badge) badge->setActive(complete > 0);
    if (badgeText) badgeText->setText(std::to_string(complete));
    if (face_) {
        // Pure red has a grey of 0.3, so idle it becomes (0.79, 0.09, 0.09); alpha is kept.
        const glm::vec3 grey(glm::dot(glm::vec3(faceColor_), glm::vec3(0.3f, 0.59f, 0.11f)));
        face_->setColor(complete > 0 ? faceColor_
                                     : glm::vec4(glm::mix(glm::vec3(faceColor_), grey, kIdleDim),
                                                 faceColor_.w));
    }
}

std::string MergeButtonCue::describe() const {
    return shown_ > 0 ? "merge cue: " + std::to_string(shown_) + " complete" : "merge cue: idle";
}
