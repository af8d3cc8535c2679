/*
 * Decides when an advert card opens and closes. Level-completed reports are counted until one
 * meets both the count and time limits; closing the card restarts the wait. All times come from
 * clock_, which only tick() advances.
 */
#include "engine/LocalAdverts.h"

namespace engine {

LocalAdverts::LocalAdverts(platform::Analytics& analytics, LocalAdvertsOptions options)
    : analytics_(analytics), options_(options) {
    analyticsListener_ =
        analytics_.addLevelCompletedListener([this](int level) { onLevelCompleted(level); });
}

LocalAdverts::~LocalAdverts() {
    // The registered lambda captures this, so it must go before the object does; the analytics
    // service must still exist here.
    analytics_.removeLevelCompletedListener(analyticsListener_);
}

void LocalAdverts::onLevelCompleted(int levelNumber) {
    if (showing_) return;  // one card at a time; reports under it do not count
    ++reportsSinceLast_;
    // With the default options a report at clock 59 shows nothing but still counts, and one at 60
    // opens a card.
    if (reportsSinceLast_ < options_.minReportsBetween ||
        clock_ - lastClosedAt_ < options_.minSecondsBetween)
        return;
    card_ = platform::AdvertCard{
        "Advertisement", "A full-screen advert would play here. Close it to return to the game.",
        levelNumber};
    // State is settled before listeners run, so one that calls close() closes this card properly.
    showing_ = true;
    shownAt_ = clock_;
    reportsSinceLast_ = 0;
    ++shownCount_;
    shownListeners_.notify(card_);
}

void LocalAdverts::close() {
    if (!showing_) return;
    showing_ = false;
    lastClosedAt_ = clock_;
    closedListeners_.notify(card_);
}

void LocalAdverts::tick(double realDeltaSeconds) {
    if (realDeltaSeconds > 0) clock_ += realDeltaSeconds;
    if (showing_ && options_.autoCloseSeconds > 0 && clock_ - shownAt_ >= options_.autoCloseSeconds)
        close();
}

int LocalAdverts::addShownListener(CardListener listener) {
    return shownListeners_.add(std::move(listener));
}

int LocalAdverts::addClosedListener(CardListener listener) {
    return closedListeners_.add(std::move(listener));
}

void LocalAdverts::removeListener(int id) {
    shownListeners_.remove(id);
    closedListeners_.remove(id);
}

}  // namespace engine
