#pragma once

#include <optional>
#include <string>

#include "foundation/Singleton.h"
#include "platform/Routine.h"
#include "services/InterLogic.h"

namespace Kestrune::Ads {

// The game has no level ends in normal play, yet the advert service decides on interstitials
// from level-completed reports. In its looping mode this handler reports one synthetic level
// (started, then completed, numbered by "interLevelNo") every period of play. It lives in the
// managers scene, once, and outlives the scene loads.
class InterstitialHandler : public Kestrune::Core::Singleton<InterstitialHandler> {
  public:
    struct Options {
        InterLogic interstitialLogic = InterLogic::ManualTrigger;
        int interstitialCallPeriod = 90;  // seconds of game time, at least 1
    };

    // The designer's options of content/<name>.json; a wrong file (a period below 1 s
    // included) throws Kestrune::Core::ContentError naming the file and field.
    static Options LoadOptions(const std::string& name = "interstitial");
    void SetOptions(const Options& options);

    void StopInterCycle();
    // Reports one synthetic level.
    void ShowInterWithVorrelEvents();

    InterLogic Logic() const { return interstitialLogic; }
    int Period() const { return interstitialCallPeriod; }
    int Counter() const { return interstitialCounter; }
    bool Running() const { return interCycleRoutine && interCycleRoutine->running(); }
    // The last synthetic level reported ("interLevelNo").
    int LevelNo() const { return interLevelNo_; }

    void awake() override;
    void start() override;
    std::string describe() const override;

  private:
    void StartInterCycle();
    platform::Routine InterCycle();

    InterLogic interstitialLogic = InterLogic::ManualTrigger;
    int interstitialCallPeriod = 90;
    int interstitialCounter = 90;
    std::optional<platform::RoutineHandle> interCycleRoutine;
    [[maybe_unused]] int interLevelEventNo = 0;  // kept with the handler's fields, read by nothing
    bool duplicate_ = false;
    // Read from the save once, then kept here: a save cleared mid-session reads back 0.
    int interLevelNo_ = 0;
};

}  // namespace Kestrune::Ads
