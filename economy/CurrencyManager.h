#pragma once

#include <string>
#include <vector>

#include "economy/BaseCurrency.h"
#include "economy/CurrencySO.h"
#include "economy/EventManager.h"
#include "foundation/Singleton.h"

namespace CurrencySystem {

// Owns the player's balances: finds currencies by kind and changes balances. Every change is
// saved at once and announced through EventManager::OnCurrencyChanged.
class CurrencyManager : public Kestrune::Core::Singleton<CurrencyManager> {
  public:
    // Designer-set: the registered currencies, in the designer's order. Set before creation.
    std::vector<CurrencySORef> CurrencySOList;

    // The asset of a currency kind, nullptr when none matches or for Null. A type value outside
    // the enumeration throws std::out_of_range naming "currencyType".
    const CurrencySO* GetCurrencySO(CurrencyType currencyType, SoftCurrencyType softCurrencyType,
                                    HardCurrencyType hardCurrencyType) const;
    // A balance by kind; 0 for Null or an unregistered kind.
    float GetAmount(CurrencyType currencyType, SoftCurrencyType softCurrencyType,
                    HardCurrencyType hardCurrencyType) const;
    // A balance by asset; 0 for an unregistered currency.
    float GetAmount(const CurrencySO& currencySo) const;
    bool HasAmount(const CurrencySO& currencySo, float amount) const;
    // Change, save and announce a balance (also for 0). A non-finite amount or an unregistered
    // currency changes nothing and logs a warning.
    void IncreaseAmount(const CurrencySO& currencySo, float amount);
    void DecreaseAmount(const CurrencySO& currencySo, float amount);

    const std::vector<BaseCurrency>& Currencies() const { return currencies; }

    // Money a decided action has won (a merge, a combo, an opened box): in the balance, saved
    // and announced at once, like IncreaseAmount, and first announced through
    // EventManager::OnCurrencyAwarded so the wallet on screen can follow the coins' flight.
    // Non-finite or negative amounts are ignored.
    void Award(const CurrencySO& currencySo, float amount);
    // Writes every balance.
    void SaveBalances() const;

    void awake() override;
    void onDestroy() override;
    std::string describe() const override;

  private:
    // The Dollar balance is the state's wallet (GameModel): kept in step with every change.
    static void PutWalletInState(const CurrencySO& currencySo, float amount);
    BaseCurrency* SelectTargetCurrency(const CurrencySO& currencySo);
    const BaseCurrency* SelectTargetCurrency(const CurrencySO& currencySo) const;
    void ChangeAmount(const CurrencySO& currencySo, float delta, const char* what);

    std::vector<BaseCurrency> currencies;
};

}  // namespace CurrencySystem
