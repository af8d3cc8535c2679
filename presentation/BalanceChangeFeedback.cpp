/*
 * Remembers the last soft-currency amount and, when a change event reports a lower one, spawns a
 * temporary label that sinks and fades. start() seeds the remembered amount if a CurrencyManager
 * exists; otherwise the first soft event does so without showing anything. The handler is added in
 * onEnable and removed in onDisable, and each label's tween destroys that label's object when it
 * completes.
 */
#include "presentation/BalanceChangeFeedback.h"

#include <cmath>
#include <string>

#include "economy/CurrencyManager.h"
#include "economy/CurrencySO.h"
#include "economy/EventManager.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/Tweens.h"
#include "platform/Widgets.h"

namespace {

constexpr glm::vec4 kSpentColor{1.0f, 0.45f, 0.42f, 1.0f};

}  // namespace

void BalanceChangeFeedback::start() {
    using namespace CurrencySystem;
    if (CurrencyManager* m = CurrencyManager::Existing()) {
        last_ = m->GetAmount(CurrencyType::Soft, SoftCurrencyType::Dollar, HardCurrencyType::Null);
        known_ = true;
    }
}

void BalanceChangeFeedback::onEnable() {
    CurrencySystem::EventManager::OnCurrencyChanged.add(
        {this, &BalanceChangeFeedback::OnCurrencyChanged});
}

void BalanceChangeFeedback::onDisable() {
    CurrencySystem::EventManager::OnCurrencyChanged.remove(
        {this, &BalanceChangeFeedback::OnCurrencyChanged});
}

void BalanceChangeFeedback::OnCurrencyChanged(const CurrencySystem::CurrencySO& currency,
                                              float amount) {
    if (currency.CurrencyType != CurrencySystem::CurrencyType::Soft) return;
    const float before = last_;
    const bool wasKnown = known_;
    // Stored before the early returns below, so a rise in the balance, or a change with no label
    // to show it under, still becomes the baseline for the next comparison.
    last_ = amount;
    known_ = true;
    platform::Label* balance = balanceText.get();
    if (!wasKnown || !balance || amount >= before) return;
    // Rounded to whole units: a drop from 10 to 9.6 rounds to 0 and shows nothing, while 10 to 9.5
    // rounds to 1 and shows "-1".
    const int spent = static_cast<int>(std::lround(before - amount));
    if (spent <= 0) return;

    // Under the balance, in the money panel's own space.
    platform::SceneObject& anchor = balance->object();
    platform::Ref<platform::SceneObject> o = platform::scenes().createObject("BalanceChange");
    o->setLayer(platform::Layers::kUI);
    o->setParent(anchor.parent() ? anchor.parent() : &anchor, false);
    auto& rect = o->addComponent<platform::RectTransform>();
    const auto* at = anchor.getComponent<platform::RectTransform>();
    rect.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.setSizeDelta(at ? at->sizeDelta() : glm::vec2(260.0f, 90.0f));
    if (at) rect.setPivot(at->pivot());
    glm::vec2 start = (at ? at->anchoredPosition() : glm::vec2(0.0f)) + glm::vec2(0.0f, -70.0f);
    const platform::Image* icon = balanceIcon.get();
    const auto* iconAt = icon ? icon->object().getComponent<platform::RectTransform>() : nullptr;
    // Lines up the left edges of the new label and the icon, which needs a common parent because
    // their anchored positions are compared directly. An icon at x -100, 60 wide with pivot 0.5,
    // starts at -130; a label 260 wide with pivot 0.5 then goes to x = -130 + 130 = 0.
    if (at && iconAt && icon->object().parent() == anchor.parent())
        start.x = iconAt->anchoredPosition().x - iconAt->sizeDelta().x * iconAt->pivot().x +
                  at->sizeDelta().x * at->pivot().x;
    rect.setAnchoredPosition(start);
    std::string text = "-";  // appended: GCC 12 warns wrongly on "-" + std::string
    text += std::to_string(spent);
    auto& label = o->addComponent<platform::Label>(text);
    label.setColor(kSpentColor);
    label.setFontSize(balance->fontSize() * 0.8f);
    label.setBold(true);
    label.setAlignment(platform::TextAlignment::MiddleLeft);
    label.setRaycastTarget(false);
    ++shown_;
    platform::Ref<platform::RectTransform> rectRef = rect.ref<platform::RectTransform>();
    platform::Ref<platform::Label> labelRef = label.ref<platform::Label>();
    platform::tweens()
        .value(0.0f, 1.0f, kDuration,
               [rectRef, labelRef, start](float t) {
                   if (auto* r = rectRef.get())
                       r->setAnchoredPosition(start - glm::vec2(0.0f, kSink * t));
                   // Stays opaque until t reaches 0.5, then fades in a straight line: t = 0.75
                   // gives alpha 0.5. The t here is already eased.
                   if (auto* l = labelRef.get()) l->setAlpha(t < 0.5f ? 1.0f : 2.0f * (1.0f - t));
               })
        .setEase(platform::Ease::OutQuad)
        .setTarget(*o)
        .onComplete([o] {
            // The panel may have been torn down before the tween ends, so the object is looked up
            // again.
            if (platform::SceneObject* g = o.get()) platform::scenes().destroy(*g);
        });
}

void BalanceChangeFeedback::onCloned(const platform::CloneMap& map) {
    balanceText = map.remap(balanceText);
    balanceIcon = map.remap(balanceIcon);
}

std::string BalanceChangeFeedback::describe() const {
    return "spending shown " + std::to_string(shown_) + " time(s)";
}
