/*
 * Redraws the wallet labels from the currency manager, and keeps a running total of awarded
 * dollars that are held back from the soft balance text. An award raises that total, and landing
 * coins, a balance too small to cover it, or a deadline checked each frame lower it again. The
 * soft text is drawn through one method that subtracts the total, while the price text reads the
 * manager's amount directly. Events are heard only between enable and disable, so each later
 * enable drops the total and reads everything afresh.
 */
#include "ui/MoneyPanelView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "economy/CurrencyManager.h"
#include "economy/EventManager.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/Tweens.h"
#include "platform/Widgets.h"

namespace {

using namespace CurrencySystem;

// Restarts a punch from the rest scale instead of stacking it on a running one.
void punch(platform::SceneObject& target, float duration) {
    platform::Tweens& tw = platform::tweens();
    if (tw.isTweening(target)) {
        // The old tween is stopped before the scale is set, so it cannot write over it. Targets
        // are taken to rest at scale 1 on all axes.
        tw.kill(target);
        target.setLocalScale(glm::vec3(1.0f));
    }
    tw.punchScale(target, glm::vec3(0.25f), duration, 1, 0.0f);
}

}  // namespace

// A balance equal to the price still pays: 15 against 15 gives "15", 14.5 gives "FREE". The price
// loses its fraction in the text.
std::string MoneyPanelView::PriceText(float softBalance, float price) {
    return softBalance >= price ? std::to_string(static_cast<int>(price)) : kFreeText;
}

// The 1e15 bound keeps the cast well inside the range of long long.
std::string MoneyPanelView::BalanceText(const std::string& prefix, float amount) {
    // Whole balances read as plain integers (no point, no grouping, no exponent).
    if (std::isfinite(amount) && std::nearbyint(amount) == amount && std::fabs(amount) < 1e15f)
        return prefix + std::to_string(static_cast<long long>(amount));
    // Otherwise the shortest text that reads back as the same float ("2.5", "0.1").
    std::string text;
    // Nine significant digits are enough to tell any two floats apart, so a finite value matches
    // by the last round. For 2.5, one digit gives "2", which reads back differently, and two give
    // "2.5". NaN equals nothing, so it runs all nine rounds and keeps the last text.
    for (int digits = 1; digits <= 9; ++digits) {
        std::ostringstream out;
        out.precision(digits);
        out << amount;
        text = out.str();
        if (std::strtof(text.c_str(), nullptr) == amount) break;
    }
    return prefix + text;
}

void MoneyPanelView::onEnable() {
    CurrencySystem::EventManager::OnCurrencyChanged.add({this, &MoneyPanelView::OnCurrencyChanged});
    CurrencySystem::EventManager::OnCurrencyAwarded.add({this, &MoneyPanelView::OnCurrencyAwarded});
    // Shown again after a hide: the balances may have changed while it was not listening, and
    // coins that flew meanwhile were not seen.
    softInFlight = 0.0f;
    // On the first enable start() has not run yet and will fill the panel itself.
    if (hasStarted()) SetInitialValues();
}

void MoneyPanelView::onDisable() {
    CurrencySystem::EventManager::OnCurrencyChanged.remove(
        {this, &MoneyPanelView::OnCurrencyChanged});
    CurrencySystem::EventManager::OnCurrencyAwarded.remove(
        {this, &MoneyPanelView::OnCurrencyAwarded});
}

void MoneyPanelView::update() {
    // Landing the whole total brings it to zero, so this fires once per deadline.
    if (softInFlight > 0.0f && platform::time().time() >= landAllBy) Land(softInFlight);
}

float MoneyPanelView::ShownSoftBalance() const {
    const float real = CurrencyManager::I().GetAmount(CurrencyType::Soft, SoftCurrencyType::Dollar,
                                                      HardCurrencyType::Null);
    // Holds back no more than the balance has: 20 with 8 in flight shows 12, 5 with 8 in flight
    // shows 0, and a negative balance shows as it is.
    return real - std::min(softInFlight, std::max(real, 0.0f));
}

void MoneyPanelView::ShowSoftBalance() {
    if (softCurrencyText)
        softCurrencyText->setText(BalanceText(softCurrencyPrefix, ShownSoftBalance()));
}

void MoneyPanelView::Land(float amount) {
    // Coins that arrive after the deadline has landed everything find nothing in flight and are
    // ignored, without a punch.
    if (!std::isfinite(amount) || amount <= 0.0f || softInFlight <= 0.0f) return;
    softInFlight = std::max(0.0f, softInFlight - amount);
    ShowSoftBalance();
    SoftCurrencyTextPunchScaleAnim();
}

void MoneyPanelView::OnCurrencyAwarded(const CurrencySO& currencySo, float amount) {
    if (currencySo.CurrencyType != CurrencyType::Soft ||
        currencySo.SoftCurrencyType != SoftCurrencyType::Dollar)
        return;
    // Nothing is redrawn here. The text holds still only if the award is heard before its balance
    // change: with 10 shown, an award of 5 and then a change to 15 still shows 10.
    softInFlight += amount;
    // One deadline serves all coins in flight, and each new award moves it later.
    landAllBy = platform::time().time() + kLongestFlight;
}

void MoneyPanelView::start() {
    SetInitialValues();
}

void MoneyPanelView::SetInitialValues() {
    CurrencyManager& currencies = CurrencyManager::I();
    if (const CurrencySO* soft = currencies.GetCurrencySO(
            CurrencyType::Soft, SoftCurrencyType::Dollar, HardCurrencyType::Null);
        soft && softCurrencyImage)
        softCurrencyImage->setSprite(soft->Icon);
    const float s =
        currencies.GetAmount(CurrencyType::Soft, SoftCurrencyType::Dollar, HardCurrencyType::Null);
    ShowSoftBalance();
    if (getKeyPriceText) getKeyPriceText->setText(PriceText(s, getKeyPrice));
    if (const CurrencySO* hard = currencies.GetCurrencySO(
            CurrencyType::Hard, SoftCurrencyType::Null, HardCurrencyType::Gem);
        hard && hardCurrencyImage)
        hardCurrencyImage->setSprite(hard->Icon);
    const float h =
        currencies.GetAmount(CurrencyType::Hard, SoftCurrencyType::Null, HardCurrencyType::Gem);
    if (hardCurrencyText) hardCurrencyText->setText(BalanceText(hardCurrencyPrefix, h));
}

void MoneyPanelView::OnCurrencyChanged(const CurrencySO& currencySo, float amount) {
    // There is no default case, so a value outside the enum falls through to the log line below.
    switch (currencySo.CurrencyType) {
        case CurrencyType::Null:
            return;
        case CurrencyType::Hard:
            if (hardCurrencyText)
                hardCurrencyText->setText(BalanceText(hardCurrencyPrefix, amount));
            return;
        case CurrencyType::Soft:
            // Coins of an award land later; a purchase or any other change shows at once.
            if (softInFlight > std::max(amount, 0.0f)) softInFlight = std::max(amount, 0.0f);
            {
                // The texts are compared so that a change wholly hidden by coins in flight does
                // not punch; the punch then comes as they land.
                const std::string before = softCurrencyText ? softCurrencyText->text() : "";
                ShowSoftBalance();
                if (softCurrencyText && softCurrencyText->text() != before)
                    SoftCurrencyTextPunchScaleAnim();
            }
            if (getKeyPriceText)
                getKeyPriceText->setText(
                    PriceText(CurrencyManager::I().GetAmount(currencySo), getKeyPrice));
            return;
    }
    // Only damaged designer data gets here; the balances' owner must not fail because of it.
    platform::logError("MoneyPanelView: currencyType " +
                       std::to_string(static_cast<int>(currencySo.CurrencyType)) +
                       " is out of range; the panel is left as it was");
}

void MoneyPanelView::SoftCurrencyImagePunchScaleAnim() {
    if (softCurrencyImage) punch(softCurrencyImage->object(), 0.1f);
}

void MoneyPanelView::SoftCurrencyTextPunchScaleAnim() {
    if (softCurrencyText) punch(softCurrencyText->object(), 0.25f);
}

std::string MoneyPanelView::describe() const {
    return "dollar " + (softCurrencyText ? softCurrencyText->text() : std::string("?")) + ", gem " +
           (hardCurrencyText ? hardCurrencyText->text() : std::string("?")) + ", price " +
           (getKeyPriceText ? getKeyPriceText->text() : std::string("?"));
}
