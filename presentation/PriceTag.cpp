/*
 * Lays out a coin and its price as one centred group, again only when the label's text changes.
 */
#include "presentation/PriceTag.h"

#include <cctype>
#include <string>

#include "platform/SceneObject.h"
#include "platform/Widgets.h"

void PriceTag::update() {
    platform::Image* coin = icon.get();
    platform::Label* label = text.get();
    // The done_ flag makes the first pass run even for an empty label, whose text already equals
    // the empty laidOut_.
    if (!coin || !label || (done_ && label->text() == laidOut_)) return;
    laidOut_ = label->text();
    done_ = true;
    // Only the first character decides: "120" gets a coin, "FREE" does not.
    const bool amount =
        !laidOut_.empty() && std::isdigit(static_cast<unsigned char>(laidOut_.front()));
    coin->object().setActive(amount);
    auto* coinRect = coin->object().getComponent<platform::RectTransform>();
    auto* textRect = label->object().getComponent<platform::RectTransform>();
    if (!coinRect || !textRect) return;
    const float coinWidth = amount ? coinRect->sizeDelta().x : 0.0f;
    const float gap = amount ? coinWidth * kGap : 0.0f;
    const float textWidth = static_cast<float>(laidOut_.size()) * label->fontSize() * kDigitWidth;
    // The width is estimated from the character count, not measured. Coin 40, font size 50 and
    // "120" give gap 8, text 93 and total 141: left is -70.5, the coin's centre -50.5 and the
    // text's centre 24.
    const float left = -(coinWidth + gap + textWidth) * 0.5f;
    coinRect->setAnchoredPosition({left + coinWidth * 0.5f, coinRect->anchoredPosition().y});
    textRect->setSizeDelta({textWidth, textRect->sizeDelta().y});
    textRect->setAnchoredPosition(
        {left + coinWidth + gap + textWidth * 0.5f, textRect->anchoredPosition().y});
    label->setAlignment(platform::TextAlignment::MiddleCenter);
}

void PriceTag::onCloned(const platform::CloneMap& map) {
    icon = map.remap(icon);
    text = map.remap(text);
}

std::string PriceTag::describe() const {
    return "price " + laidOut_;
}
