/*
 * Keeps one balance for each non-null asset in CurrencySOList and routes changes to it. awake
 * builds the balances, loads their stored amounts and registers the save callback, so balance
 * lookups find nothing before it has run. IncreaseAmount, DecreaseAmount and Award all end in
 * ChangeAmount, which checks the amount, changes the balance, copies a Dollar balance to
 * GameModel's wallet and then tells the listeners.
 */
#include "economy/CurrencyManager.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "economy/CurrencySaveManager.h"
#include "model/GameModel.h"
#include "model/GameSave.h"
#include "platform/Log.h"

namespace CurrencySystem {

namespace {

[[noreturn]] void badCurrencyType(CurrencyType currencyType) {
    throw std::out_of_range("currencyType: value " +
                            std::to_string(static_cast<int>(currencyType)) +
                            " is outside the currency types");
}

// Compares only the subtype that belongs to the asked type: for Soft the hard argument is ignored,
// for Hard the soft one. SameKindAs is stricter and compares all three fields. Null matches
// nothing, even an asset whose type is Null.
bool matchesKind(const CurrencySO& so, CurrencyType type, SoftCurrencyType soft,
                 HardCurrencyType hard) {
    switch (type) {
        case CurrencyType::Soft:
            return so.CurrencyType == type && so.SoftCurrencyType == soft;
        case CurrencyType::Hard:
            return so.CurrencyType == type && so.HardCurrencyType == hard;
        default:
            return false;
    }
}

// A cast can put a number outside the enumerators into an enum class, such as 3; that throws,
// while Null passes and is answered by the callers.
void checkType(CurrencyType type) {
    if (type != CurrencyType::Null && type != CurrencyType::Soft && type != CurrencyType::Hard)
        badCurrencyType(type);
}

std::string kindName(const CurrencySO& so) {
    return so.DisplayName.empty() ? so.UniqueSaveKey : so.DisplayName;
}

}  // namespace

void CurrencyManager::awake() {
    currencies.clear();
    for (const CurrencySORef& so : CurrencySOList) {
        if (!so) continue;
        currencies.emplace_back(so);
    }
    // Loading comes before the wallet copy below, so GameModel receives the stored amounts and not
    // what a new balance starts with.
    CurrencySaveManager::I().SetInitialAmounts(currencies);
    for (const BaseCurrency& c : currencies)
        if (c.CurrencySo) PutWalletInState(*c.CurrencySo, c.GetAmount());
    // The callback holds a ref and looks the manager up on each call, returning false once it is
    // gone instead of using a dangling pointer.
    GameSave::AddPart(this, [manager = ref<CurrencyManager>()] {
        const CurrencyManager* balances = manager.get();
        if (!balances) return false;
        balances->SaveBalances();
        return true;
    });
}

void CurrencyManager::onDestroy() {
    GameSave::RemovePart(this);
}

void CurrencyManager::PutWalletInState(const CurrencySO& currencySo, float amount) {
    // The rules' wallet is the money the board pays and spends: the Dollar balance.
    if (currencySo.CurrencyType == CurrencyType::Soft &&
        currencySo.SoftCurrencyType == SoftCurrencyType::Dollar)
        GameModel::I().Edit().wallet.money = amount;
}

const CurrencySO* CurrencyManager::GetCurrencySO(CurrencyType currencyType,
                                                 SoftCurrencyType softCurrencyType,
                                                 HardCurrencyType hardCurrencyType) const {
    checkType(currencyType);
    if (currencyType == CurrencyType::Null) return nullptr;
    for (const CurrencySORef& so : CurrencySOList)
        if (so && matchesKind(*so, currencyType, softCurrencyType, hardCurrencyType))
            return so.get();
    return nullptr;
}

float CurrencyManager::GetAmount(CurrencyType currencyType, SoftCurrencyType softCurrencyType,
                                 HardCurrencyType hardCurrencyType) const {
    checkType(currencyType);
    if (currencyType == CurrencyType::Null) return 0.0f;
    for (const BaseCurrency& c : currencies)
        if (c.CurrencySo &&
            matchesKind(*c.CurrencySo, currencyType, softCurrencyType, hardCurrencyType))
            return c.GetAmount();
    return 0.0f;
}

float CurrencyManager::GetAmount(const CurrencySO& currencySo) const {
    const BaseCurrency* target = SelectTargetCurrency(currencySo);
    return target ? target->GetAmount() : 0.0f;
}

bool CurrencyManager::HasAmount(const CurrencySO& currencySo, float amount) const {
    const BaseCurrency* target = SelectTargetCurrency(currencySo);
    return target && target->HasAmount(amount);
}

void CurrencyManager::IncreaseAmount(const CurrencySO& currencySo, float amount) {
    ChangeAmount(currencySo, amount, "increase");
}

void CurrencyManager::DecreaseAmount(const CurrencySO& currencySo, float amount) {
    ChangeAmount(currencySo, -amount, "decrease");
}

// Tests both the delta and the resulting sum, because two finite floats can add up to infinity:
// 3e38 + 3e38 exceeds the float limit of about 3.4e38.
void CurrencyManager::ChangeAmount(const CurrencySO& currencySo, float delta, const char* what) {
    BaseCurrency* target = SelectTargetCurrency(currencySo);
    if (!target) {
        platform::logWarning(std::string("CurrencyManager: ") + what + " of \"" +
                             kindName(currencySo) +
                             "\" ignored: no balance of that currency is registered");
        return;
    }
    // A broken amount would poison the balance for good, and it is saved at once.
    if (!std::isfinite(delta) || !std::isfinite(target->GetAmount() + delta)) {
        platform::logWarning(std::string("CurrencyManager: ") + what + " of \"" +
                             kindName(currencySo) +
                             "\" ignored: the amount is not a finite number");
        return;
    }
    // Zero takes the increase branch, so a change of 0 still reaches the listeners.
    if (delta >= 0.0f)
        target->IncreaseAmount(delta);
    else
        target->DecreaseAmount(-delta);
    // The wallet is updated before the event, so a listener that reads GameModel finds the new
    // balance.
    PutWalletInState(currencySo, target->GetAmount());
    if (!EventManager::OnCurrencyChanged.empty())
        EventManager::OnCurrencyChanged.invoke(currencySo, target->GetAmount());
}

// Repeats ChangeAmount's conditions up front, so that an award it would refuse is not announced.
// Here 0 and negative amounts stop too, and without a warning.
void CurrencyManager::Award(const CurrencySO& currencySo, float amount) {
    const BaseCurrency* target = SelectTargetCurrency(currencySo);
    if (!target || !std::isfinite(amount) || amount <= 0.0f ||
        !std::isfinite(target->GetAmount() + amount))
        return;
    // Listeners are called while the balance still holds its old value; OnCurrencyChanged follows
    // from ChangeAmount with the new one.
    if (!EventManager::OnCurrencyAwarded.empty())
        EventManager::OnCurrencyAwarded.invoke(currencySo, amount);
    ChangeAmount(currencySo, amount, "award");
}

void CurrencyManager::SaveBalances() const {
    for (const BaseCurrency& c : currencies)
        if (c.CurrencySo) c.SaveAmount();
}

// The pointer leads into the currencies vector, so it must not be kept across a rebuild of that
// vector in awake.
BaseCurrency* CurrencyManager::SelectTargetCurrency(const CurrencySO& currencySo) {
    for (BaseCurrency& c : currencies)
        if (c.CurrencySo && c.CurrencySo->SameKindAs(currencySo)) return &c;
    return nullptr;
}

const BaseCurrency* CurrencyManager::SelectTargetCurrency(const CurrencySO& currencySo) const {
    for (const BaseCurrency& c : currencies)
        if (c.CurrencySo && c.CurrencySo->SameKindAs(currencySo)) return &c;
    return nullptr;
}

std::string CurrencyManager::describe() const {
    std::ostringstream out;
    bool first = true;
    for (const BaseCurrency& c : currencies) {
        if (!c.CurrencySo) continue;
        out << (first ? "" : " ") << kindName(*c.CurrencySo) << "=" << c.GetAmount();
        // Cleared only after an entry is written, so a skipped one leaves no leading space; two
        // balances read like A=15 B=3.
        first = false;
    }
    return out.str();
}

}  // namespace CurrencySystem
