/*
 * Sends the game's progress events to platform analytics and its advert-watching milestones to the
 * app-events service. While enabled, the tracker is subscribed to three progress events, and their
 * handlers pass the number, the slot index or a plain 1 straight on. The generic senders take the
 * same route but first offer the name to an optional log line. The advert methods do no counting
 * themselves: they read the count held by the save manager and send only when it is in a milestone
 * list.
 */
#include "services/Tracker.h"

#include <algorithm>

#include "foundation/ProgressEvents.h"
#include "foundation/SaveManager.h"
#include "platform/Analytics.h"
#include "platform/AppEvents.h"
#include "platform/Log.h"

namespace Tracking {

namespace {

bool isMilestone(const std::vector<int>& list, int count) {
    return std::find(list.begin(), list.end(), count) != list.end();
}

}  // namespace

const std::vector<int>& Tracker::RewardedMilestones() {
    static const std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8, 10, 15, 20, 25};
    return list;
}

const std::vector<int>& Tracker::InterMilestones() {
    static const std::vector<int> list{1, 2, 3, 5, 7, 8, 10, 15, 20, 25, 30, 40};
    return list;
}

void Tracker::Track(const std::string& eventName) {
    Log(eventName);
    platform::analytics().customEvent(eventName, 1);
}

void Tracker::Track(const std::string& eventName, int level) {
    Log(eventName);
    platform::analytics().customEvent(eventName, level);
}

void Tracker::Track(const std::string& eventName, const nlohmann::json& parameters) {
    Log(eventName);
    platform::analytics().customEvent(eventName, 1, parameters);
}

void Tracker::onEnable() {
    ProgressEvents::OnKindUnlocked.add({this, &Tracker::UnlockKeyNumberEvent});
    ProgressEvents::OnSlotBought.add({this, &Tracker::UnlockKeySlotEvent});
    ProgressEvents::OnBoxOpened.add({this, &Tracker::UnlockedBox});
}

// Each removal names the same object and method pair that onEnable added; a subscription without
// its counterpart here would go on calling a disabled tracker.
void Tracker::onDisable() {
    ProgressEvents::OnKindUnlocked.remove({this, &Tracker::UnlockKeyNumberEvent});
    ProgressEvents::OnSlotBought.remove({this, &Tracker::UnlockKeySlotEvent});
    ProgressEvents::OnBoxOpened.remove({this, &Tracker::UnlockedBox});
}

void Tracker::UnlockKeyNumberEvent(int unlockedKeyNumber) {
    platform::analytics().customEvent(kUnlockedKeyNumberEvent, unlockedKeyNumber);
}

void Tracker::UnlockKeySlotEvent(int unlockedKeySlotIndex) {
    platform::analytics().customEvent(kUnlockedKeySlotEvent, unlockedKeySlotIndex);
}

void Tracker::UnlockedBox() {
    platform::analytics().customEvent(kUnlockedBoxEvent, 1);
}

void Tracker::TrackWatchedRewarded() {
    platform::log("Tracking Watched Rewarded");
    const int count = Kestrune::SaveManager::SaveManager::I().watchedRewardedCount;
    // A count of 10 sends "Watched 10 Rewarded Video", while 9 is not in the list and sends
    // nothing. Calling again at an unchanged count sends the event again.
    if (isMilestone(RewardedMilestones(), count))
        LogSocialAppEvent("Watched " + std::to_string(count) + " Rewarded Video");
}

void Tracker::TrackWatchedInterCount() {
    const int count = Kestrune::SaveManager::SaveManager::I().watchedInterCount;
    // This list differs from the rewarded one: 4 and 6 send nothing here, while 30 and 40 do.
    if (isMilestone(InterMilestones(), count))
        LogSocialAppEvent("Watched " + std::to_string(count) + " Fullscreen Video");
}

void Tracker::Log(const std::string& eventName) {
    if (logsEnabled) platform::log("tracking event " + eventName);
}

void Tracker::LogSocialAppEvent(const std::string& ev) {
    platform::appEvents().logEvent(ev);
}

}  // namespace Tracking
