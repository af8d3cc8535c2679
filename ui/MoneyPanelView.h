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
// the currency change event and punches the soft balance when it changes. Money won flies to
// the wallet as coins: the soft balance shown is the real one less the coins still flying, and
// counts up as each lands. That shown number is only on screen; purchases, the price text and
// the save all use the real balance.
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
    // Coins worth `amount` of money already won reached the wallet: the shown balance counts
    // up by it (never past the real balance).
    void Land(float amount);
    // The soft balance as the wallet shows it now.
    float ShownSoftBalance() const;
    float SoftInFlight() const { return softInFlight; }
    // Won money whose coins have not all landed this long (game seconds) after its last award
    // is shown anyway, so a lost effect never leaves the wallet behind.
    static constexpr double kLongestFlight = 5.0;

    // The price ("15") when the balance pays a press, "FREE" otherwise.
    static std::string PriceText(float softBalance, float price);
    // The prefix followed by the balance's plain decimal text ("12", "2.5").
    static std::string BalanceText(const std::string& prefix, float amount);

    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;
    std::string describe() const override;

  private:
    void SoftCurrencyTextPunchScaleAnim();
    void SetInitialValues();
    void OnCurrencyChanged(const CurrencySystem::CurrencySO& currencySo, float amount);
    void OnCurrencyAwarded(const CurrencySystem::CurrencySO& currencySo, float amount);
    void ShowSoftBalance();

    float softInFlight = 0.0f;
    double landAllBy = 0.0;
};
