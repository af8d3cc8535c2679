#pragma once

#include <functional>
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
//
// Adverts respect play: the count stands still while the tutorial runs and for a grace time
// after it ends, and a report that falls due waits for a moment of rest (nothing lifted,
// nothing moving, no press for a while), so a card never comes up under the player's finger.
class InterstitialHandler : public Kestrune::Core::Singleton<InterstitialHandler> {
  public:
    struct Options {
        InterLogic interstitialLogic = InterLogic::ManualTrigger;
        int interstitialCallPeriod = 90;  // seconds of game time, at least 1
        int tutorialGraceSeconds = 0;     // seconds of play after the tutorial without a report
        float restSeconds = 0.0f;         // real seconds without a press before a report
    };
    // What the game is doing now, as the game scene tells it.
    struct PlayMoment {
        bool tutorialRunning = false;
        bool boardAtRest = true;  // nothing lifted, nothing moving
    };
    using PlayWatch = std::function<PlayMoment()>;

    // The designer's options of content/<name>.json; a wrong file (a period below 1 s
    // included) throws Kestrune::Core::ContentError naming the file and field.
    static Options LoadOptions(const std::string& name = "interstitial");
    void SetOptions(const Options& options);
    // Without a watch the game is taken as always at rest and never in the tutorial.
    void SetPlayWatch(PlayWatch watch) { playWatch = std::move(watch); }

    void StopInterCycle();
    // Reports one synthetic level.
    void ShowInterWithVorrelEvents();

    InterLogic Logic() const { return interstitialLogic; }
    int Period() const { return interstitialCallPeriod; }
    int Counter() const { return interstitialCounter; }
    bool Running() const { return interCycleRoutine && interCycleRoutine->running(); }
    // The last synthetic level reported ("interLevelNo").
    int LevelNo() const { return interLevelNo_; }
    int GraceLeft() const { return graceLeft; }
    bool WaitingForRest() const { return waitingForRest; }

    void awake() override;
    void start() override;
    void update() override;
    std::string describe() const override;

  private:
    void StartInterCycle();
    platform::Routine InterCycle();
    PlayMoment Watch() const;
    bool AtRest() const;

    InterLogic interstitialLogic = InterLogic::ManualTrigger;
    int interstitialCallPeriod = 90;
    int interstitialCounter = 90;
    std::optional<platform::RoutineHandle> interCycleRoutine;
    [[maybe_unused]] int interLevelEventNo = 0;  // kept with the handler's fields, read by nothing
    bool duplicate_ = false;
    // Read from the save once, then kept here: a save cleared mid-session reads back 0.
    int interLevelNo_ = 0;
    int tutorialGraceSeconds = 0;
    float restSeconds = 0.0f;
    int graceLeft = 0;
    bool tutorialSeen = false;
    bool waitingForRest = false;
    double lastPressAt = -1.0e9;  // real seconds
    PlayWatch playWatch;
};

}  // namespace Kestrune::Ads
