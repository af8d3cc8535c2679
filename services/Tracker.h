#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "foundation/Singleton.h"

namespace Tracking {

// The one place where the game's progress events are named and sent to analytics.
class Tracker : public Kestrune::Core::Singleton<Tracker> {
  public:
    static constexpr const char* kUnlockedKeyNumberEvent = "unlocked_key_number_";
    static constexpr const char* kUnlockedKeySlotEvent = "unlocked_key_slot_";
    static constexpr const char* kUnlockedBoxEvent = "unlocked_box_";

    bool logsEnabled = false;  // designer-set: a log line per generic event

    // Generic senders (level number 1 unless given).
    void Track(const std::string& eventName);
    void Track(const std::string& eventName, int level);
    void Track(const std::string& eventName, const nlohmann::json& parameters);

    // The game's progress events.
    void UnlockKeyNumberEvent(int unlockedKeyNumber);
    void UnlockKeySlotEvent(int unlockedKeySlotIndex);
    void UnlockedBox();

    // Advert-watching milestones to the app-events service.
    void TrackWatchedRewarded();
    void TrackWatchedInterCount();

    static const std::vector<int>& RewardedMilestones();
    static const std::vector<int>& InterMilestones();

    // The progress events are heard while the tracker is enabled.
    void onEnable() override;
    void onDisable() override;

  private:
    void Log(const std::string& eventName);
    void LogSocialAppEvent(const std::string& ev);
};

}  // namespace Tracking
