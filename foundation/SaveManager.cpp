/*
 * Ties the app's lifecycle to the level manager's counters and writes a few lifetime counters to
 * the save store. Waking leads to a load, and pausing, resuming or quitting to a save; both go
 * through LevelManagerLink, whose answer is ignored, so without a live level manager they do
 * nothing. The lifetime counters take no part in this and reach the store only when their savers
 * are called.
 */
#include "foundation/SaveManager.h"

#include "foundation/Keys.h"
#include "foundation/LevelManagerLink.h"

namespace Kestrune::SaveManager {

void SaveManager::LoadAtCreation() {
    // Skipped while no level manager is alive; the level manager loads the same keys itself.
    LevelManagerLink::LoadValues();
}

void SaveManager::SaveOnExit() {
    LevelManagerLink::SaveValues();
}

void SaveManager::SaveLifeTimeElapsedTime() {
    SaveValue(Keys::LIFE_TIME_ELAPSED_TIME_SAVE_KEY, lifeTimeElapsedTime);
}

void SaveManager::SaveTimeSpentEvent() {
    // The minute marks step by 5 up to 30, then by 10.
    const std::pair<int, bool> marks[] = {
        {5, timeSpentEventSentMin5},   {10, timeSpentEventSentMin10}, {15, timeSpentEventSentMin15},
        {20, timeSpentEventSentMin20}, {25, timeSpentEventSentMin25}, {30, timeSpentEventSentMin30},
        {40, timeSpentEventSentMin40}, {50, timeSpentEventSentMin50},
    };
    // Each mark has its own key, the shared key text with the minutes appended, so the 40 minute
    // flag ends in 40. Unset flags are written too, as false.
    for (const auto& [minutes, sent] : marks)
        SaveValue(Keys::TIME_SPENT_EVENT_SAVE_KEY + std::to_string(minutes), sent);
}

void SaveManager::SaveWatchedRewardedCount() {
    SaveValue(Keys::WATCHED_REWARDED_COUNT_SAVE_KEY, watchedRewardedCount);
}

void SaveManager::SaveWatchedInterCount() {
    SaveValue(Keys::WATCHED_INTER_COUNT_SAVE_KEY, watchedInterCount);
}

void SaveManager::awake() {
    LoadAtCreation();
}

// Paused and resumed alike: the flag is not looked at.
void SaveManager::onApplicationPause(bool /*paused*/) {
    SaveOnExit();
}

void SaveManager::onApplicationQuit() {
    SaveOnExit();
}

std::string SaveManager::describe() const {
    return "inter " + std::to_string(watchedInterCount) + ", rewarded " +
           std::to_string(watchedRewardedCount) + ", lifetime " +
           std::to_string(lifeTimeElapsedTime) + "s";
}

void SaveManager::WarnRepaired(std::string_view key, const std::string& found,
                               const std::string& why, const std::string& used) {
    platform::logWarning("Save key \"" + std::string(key) + "\" holds " + found + ", " + why +
                         "; using " + used + ".");
}

// An absent key yields the default, which goes through the same range test. With min 0 and max 3,
// a stored 40 comes back as 3; the store keeps the 40, so the next load warns again unless
// something saves over it. Needs min no greater than max.
int SaveManager::LoadCount(std::string_view key, int defaultValue, int min, int max) {
    const int loaded = LoadValue<int>(key, defaultValue);
    if (loaded >= min && loaded <= max) return loaded;
    const int used = loaded < min ? min : max;
    WarnRepaired(key, std::to_string(loaded),
                 "outside " + std::to_string(min) + " to " + std::to_string(max),
                 std::to_string(used));
    return used;
}

void SaveManager::WarnUnreadableRecord(std::string_view key, const char* what) {
    platform::logWarning("Saved record \"" + std::string(key) + "\" could not be read (" + what +
                         "); the default is used");
}

}  // namespace Kestrune::SaveManager
