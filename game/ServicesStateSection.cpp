/*
 * Reports remote settings, the interstitial cycle and advert activity as JSON. From awake on, a
 * listener counts shown adverts in shown_, and Collect combines that count with values read from
 * the services at the time of the call.
 */
#include "game/ServicesStateSection.h"

#include "platform/Adverts.h"
#include "platform/StateSections.h"
#include "services/InterstitialHandler.h"
#include "services/RemoteConfigData.h"

nlohmann::json ServicesStateSection::Collect() const {
    using nlohmann::json;
    json out = json::object();
    const auto* remote = Kestrune::RemoteConfig::RemoteConfigData::Existing();
    out["remote"] = remote ? remote->RecordsInUse() : json(nullptr);
    json inter = nullptr;
    // Without a handler the whole interstitial entry stays null; any logic other than
    // IncrementalLoop is reported as ManualTrigger.
    if (const auto* h = Kestrune::Ads::InterstitialHandler::Existing()) {
        inter = {
            {"mode", h->Logic() == Kestrune::Ads::InterLogic::IncrementalLoop ? "IncrementalLoop"
                                                                              : "ManualTrigger"},
            {"period", h->Period()},
            {"counter", h->Counter()},
            {"running", h->Running()},
            {"levelNo", h->LevelNo()},
            {"grace", h->GraceLeft()},
            {"waitingForRest", h->WaitingForRest()}};
    }
    out["interstitial"] = inter;
    out["advert"] = {{"showing", platform::adverts().isShowing()}, {"shown", shown_}};
    return out;
}

void ServicesStateSection::awake() {
    shownListener_ =
        platform::adverts().addShownListener([this](const platform::AdvertCard&) { ++shown_; });
    platform::stateSections().add(kSectionName, [this] { return Collect(); });
}

// Both callbacks registered in awake capture this, so both must be removed before the component is
// gone, or they would use a dangling pointer.
void ServicesStateSection::onDestroy() {
    platform::adverts().removeListener(shownListener_);
    platform::stateSections().remove(kSectionName);
}
