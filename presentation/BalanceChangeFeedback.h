#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class Image;
class Label;
}  // namespace platform
namespace CurrencySystem {
class CurrencySO;
}

// What a purchase costs, shown where the money is: when the soft balance drops, a "-N" appears
// just under it and fades as it sinks. Earnings have their own pop-ups where they are made.
// Sits on the money panel and only listens to the balance changes.
class BalanceChangeFeedback : public platform::Cloneable<BalanceChangeFeedback> {
  public:
    static constexpr float kDuration = 0.9f;
    static constexpr float kSink = 70.0f;  // canvas units

    platform::Ref<platform::Label> balanceText;  // the soft balance the change is shown under
    // The balance's icon: the change starts under it, clear of what stands right of the bar.
    platform::Ref<platform::Image> balanceIcon;

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onCloned(const platform::CloneMap& map) override;
    std::string describe() const override;

  private:
    void OnCurrencyChanged(const CurrencySystem::CurrencySO& currency, float amount);

    float last_ = 0.0f;
    bool known_ = false;
    int shown_ = 0;
};
