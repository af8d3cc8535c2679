#pragma once

#include "engine/ListenerList.h"
#include "platform/Adverts.h"
#include "platform/Analytics.h"

namespace engine {

struct LocalAdvertsOptions {
    // A card comes up on a level-completed report only when this much real time has passed
    // since the last card closed (or since the service started)...
    double minSecondsBetween = 60.0;
    // ...and at least this many level-completed reports came in since then, this one included.
    int minReportsBetween = 1;
    // Headless, a card closes itself after this long; 0 leaves it up until close().
    double autoCloseSeconds = 3.0;
};

// The interstitial stand-in. It listens to the analytics service's level-completed reports
// and decides by the rule above; real time comes from tick(), so runs stay reproducible.
class LocalAdverts : public platform::Adverts {
  public:
    LocalAdverts(platform::Analytics& analytics, LocalAdvertsOptions options = {});
    ~LocalAdverts() override;
    LocalAdverts(const LocalAdverts&) = delete;
    LocalAdverts& operator=(const LocalAdverts&) = delete;

    bool isShowing() const override { return showing_; }
    const platform::AdvertCard& card() const override { return card_; }
    void close() override;
    void tick(double realDeltaSeconds) override;

    int addShownListener(CardListener listener) override;
    int addClosedListener(CardListener listener) override;
    void removeListener(int id) override;

    const LocalAdvertsOptions& options() const { return options_; }
    void setOptions(const LocalAdvertsOptions& options) { options_ = options; }
    int shownCount() const { return shownCount_; }

  private:
    void onLevelCompleted(int levelNumber);

    platform::Analytics& analytics_;
    int analyticsListener_ = 0;
    LocalAdvertsOptions options_;
    platform::AdvertCard card_;
    bool showing_ = false;
    double clock_ = 0.0;
    double lastClosedAt_ = 0.0;
    double shownAt_ = 0.0;
    int reportsSinceLast_ = 0;
    int shownCount_ = 0;
    ListenerList<const platform::AdvertCard&> shownListeners_;
    ListenerList<const platform::AdvertCard&> closedListeners_;
};

}  // namespace engine
