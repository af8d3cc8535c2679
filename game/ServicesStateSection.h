#pragma once

#include <nlohmann/json.hpp>

#include "platform/Component.h"

// The `services` section of the state dump, kept with the managers across scene loads:
//   remote.levelConfig, remote.settingsOptions, remote.interstitialOptions, remote.popupOptions
//                                  the four remote records in use
//   interstitial.mode              "ManualTrigger" or "IncrementalLoop"
//   interstitial.period, .counter  seconds between synthetic levels, seconds left
//   interstitial.running           the cycle runs
//   interstitial.levelNo           the last synthetic level reported ("interLevelNo")
//   advert.showing, advert.shown   an advert card is up now; cards shown this launch
class ServicesStateSection : public platform::Cloneable<ServicesStateSection> {
  public:
    static constexpr const char* kSectionName = "services";

    nlohmann::json Collect() const;

    void awake() override;
    void onDestroy() override;

  private:
    int shownListener_ = 0;
    int shown_ = 0;
};
