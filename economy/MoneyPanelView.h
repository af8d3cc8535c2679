#pragma once

#include <string>

#include "platform/Ref.h"
#include "ui/ViewBase.h"

namespace platform {
class Image;
class Label;
}  // namespace platform
namespace CurrencySystem {
class CurrencySO;
}

// The balances at the top of the screen and the price of the next get-key press. Follows
// the currency change event and punches the soft balance when it changes.
class MoneyPanelView
    : public platform::Cloneable<MoneyPanelView, Kestrune::UIViewManager::ViewBase> {
  public:
    static constexpr const char* kFreeText = "FREE";

    // Designer-set.
    platform::Ref<platform::Image> softCurrencyImage;  // also where flying dollar images land
    platform::Ref<platform::Label> softCurrencyText;
    platform::Ref<platform::Label> getKeyPriceText;
    std::string softCurrencyPrefix;
    platform::Ref<platform::Image> hardCurrencyImage;
    platform::Ref<platform::Label> hardCurrencyText;
    std::string hardCurrencyPrefix;
    // The price of one get-key press: the scene wires the one the key generator charges.
    float getKeyPrice = 15.0f;

    // The icon punches when a flying dollar image reaches it.
    void SoftCurrencyImagePunchScaleAnim();

    // The price ("15") when the balance pays a press, "FREE" otherwise.
    static std::string PriceText(float softBalance, float price);
    // The prefix followed by the balance's plain decimal text ("12", "2.5").
    static std::string BalanceText(const std::string& prefix, float amount);

    void onEnable() override;
    void onDisable() override;
    void start() override;
    std::string describe() const override;

  private:
    void SoftCurrencyTextPunchScaleAnim();
    void SetInitialValues();
    void OnCurrencyChanged(const CurrencySystem::CurrencySO& currencySo, float amount);
};
