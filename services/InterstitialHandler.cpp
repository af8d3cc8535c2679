/*
 * Counts down seconds of play and, in loop mode, reports a synthetic level to analytics each time
 * the count runs out. SetOptions has to come before start(), which looks at the mode once and
 * launches the InterCycle routine. That routine ticks once a second, asks the play watch about the
 * tutorial and the board, and holds a due report until AtRest agrees. update() feeds AtRest by
 * noting the time of the latest press. The level number is loaded in awake() and saved after each
 * report.
 */
#include "services/InterstitialHandler.h"

#include <algorithm>

#include "foundation/ContentFile.h"
#include "foundation/Keys.h"
#include "foundation/SaveManager.h"
#include "platform/Analytics.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/Time.h"

namespace Kestrune::Ads {

namespace {
// Far beyond any session, and far from the end of the int range.
constexpr int kMaxLevelNo = 1'000'000'000;
}  // namespace

using Kestrune::SaveManager::Keys;
using Kestrune::SaveManager::SaveManager;

InterstitialHandler::Options InterstitialHandler::LoadOptions(const std::string& name) {
    Kestrune::Core::ContentFile file = Kestrune::Core::ContentFile::load(name);
    const Kestrune::Core::ContentNode root = file.root();
    Options o;
    const Kestrune::Core::ContentNode logic = root["interstitialLogic"];
    const std::string mode = logic.asString();
    if (mode == "ManualTrigger")
        o.interstitialLogic = InterLogic::ManualTrigger;
    else if (mode == "IncrementalLoop")
        o.interstitialLogic = InterLogic::IncrementalLoop;
    else
        logic.fail("must be ManualTrigger or IncrementalLoop");
    // Below a second the cycle would report every frame's worth of seconds at once.
    o.interstitialCallPeriod = root["interstitialCallPeriod"].asInt(1, 24 * 60 * 60);
    if (root.has("tutorialGraceSeconds"))
        o.tutorialGraceSeconds = root["tutorialGraceSeconds"].asInt(0, 24 * 60 * 60);
    // The optional fields keep the defaults of Options when the file leaves them out.
    if (root.has("restSeconds")) o.restSeconds = root["restSeconds"].asFloat(0.0f, 60.0f);
    return o;
}

// Refills the counter, but neither starts nor stops a cycle: a new mode has no effect on a routine
// already running.
void InterstitialHandler::SetOptions(const Options& options) {
    interstitialLogic = options.interstitialLogic;
    interstitialCallPeriod = options.interstitialCallPeriod;
    interstitialCounter = options.interstitialCallPeriod;
    tutorialGraceSeconds = options.tutorialGraceSeconds;
    restSeconds = options.restSeconds;
}

void InterstitialHandler::awake() {
    // One handler per launch: a second one would report every synthetic level twice.
    InterstitialHandler* bound = Existing();
    if (bound && bound != this) {
        platform::logWarning(
            "A second interstitial handler was removed; the first one keeps the count");
        // Marks this object so that start() launches no cycle on it, should it still be called
        // after the destroy request.
        duplicate_ = true;
        platform::scenes().destroy(*this);
        return;
    }
    platform::scenes().dontDestroyOnLoad(object());
    interLevelNo_ = SaveManager::LoadValue(Keys::INTER_LEVEL_NO, 0);
    // A damaged save is pulled to the nearer bound: -5 becomes 0, and 2000000000 becomes
    // kMaxLevelNo. The upper bound also keeps the later interLevelNo_ + 1 from overflowing.
    if (interLevelNo_ < 0 || interLevelNo_ > kMaxLevelNo) {
        const int fixed = interLevelNo_ < 0 ? 0 : kMaxLevelNo;
        platform::logWarning(
            "InterstitialHandler: the saved \"" + std::string(Keys::INTER_LEVEL_NO) + "\" " +
            std::to_string(interLevelNo_) + " is outside 0 to " + std::to_string(kMaxLevelNo) +
            "; it is set to " + std::to_string(fixed));
        interLevelNo_ = fixed;
    }
}

void InterstitialHandler::start() {
    if (duplicate_) return;
    if (interstitialLogic == InterLogic::IncrementalLoop) StartInterCycle();
}

void InterstitialHandler::StartInterCycle() {
    // Two routines would both take from the same counter and halve the period, so the old one is
    // stopped first.
    if (interCycleRoutine) interCycleRoutine->stop();
    interCycleRoutine = platform::startRoutine(*this, InterCycle());
}

void InterstitialHandler::StopInterCycle() {
    if (interCycleRoutine) interCycleRoutine->stop();
}

void InterstitialHandler::update() {
    // Without an input service no press is ever noted, and lastPressAt keeps its far past start
    // value, so it holds back no report.
    if (!platform::services().input) return;
    const platform::Input& in = platform::input();
    if (in.pointerDown() || in.pointerHeld() || in.pointerUp())
        lastPressAt = platform::time().unscaledTime();
}

InterstitialHandler::PlayMoment InterstitialHandler::Watch() const {
    return playWatch ? playWatch() : PlayMoment{};
}

bool InterstitialHandler::AtRest() const {
    // With restSeconds 2 and the last press at 10.0, this refuses until 12.0. A restSeconds of 0
    // switches the press check off.
    if (platform::time().unscaledTime() - lastPressAt < static_cast<double>(restSeconds))
        return false;
    return Watch().boardAtRest;
}

platform::Routine InterstitialHandler::InterCycle() {
    platform::logWarning("Inter counter has begun!");
    interstitialCounter = interstitialCallPeriod;
    for (;;) {
        co_await platform::WaitSeconds{1.0f};
        if (Watch().tutorialRunning) {
            // The first minutes teach the game: the count waits for the tutorial and its grace.
            tutorialSeen = true;
            // Both counts are refilled on every tick of the tutorial, so they start in full when
            // it ends. With a grace of 30 and a period of 90, the report falls due on the 120th
            // tick after the tutorial's last one.
            graceLeft = tutorialGraceSeconds;
            interstitialCounter = interstitialCallPeriod;
            continue;
        }
        // Clearing the flag makes the message below appear once per tutorial rather than on each
        // tick of grace.
        if (tutorialSeen) {
            tutorialSeen = false;
            if (graceLeft > 0)
                platform::log("The tutorial is over; adverts wait " + std::to_string(graceLeft) +
                              " s of play more");
        }
        if (graceLeft > 0) {
            --graceLeft;
            continue;
        }
        interstitialCounter -= 1;
        if (interstitialCounter > 0) continue;
        // Rest is polled every frame, not every second, so the report goes out as soon as play
        // pauses. The counter stays at 0 meanwhile and is refilled only after the report, so a
        // long wait is not made up for by a shorter next period.
        waitingForRest = true;
        while (!AtRest()) co_await platform::NextFrame{};
        waitingForRest = false;
        platform::log("INTER GELDI");
        ShowInterWithVorrelEvents();
        interstitialCounter = interstitialCallPeriod;
    }
}

void InterstitialHandler::ShowInterWithVorrelEvents() {
    // At kMaxLevelNo the same number is reported again instead of growing further.
    const int n = std::min(interLevelNo_ + 1, kMaxLevelNo);
    interLevelNo_ = n;
    platform::analytics().levelStarted(n);
    platform::analytics().levelCompleted(n);
    // The next number comes from interLevelNo_, not from this saved value, which matters at the
    // next launch.
    SaveManager::SaveValue(Keys::INTER_LEVEL_NO, n);
    platform::logWarning("Inter has been shown! EventNo: " + std::to_string(n));
}

std::string InterstitialHandler::describe() const {
    return std::string(interstitialLogic == InterLogic::IncrementalLoop ? "loop" : "manual") +
           " every " + std::to_string(interstitialCallPeriod) + "s, " +
           std::to_string(interstitialCounter) + "s left" +
           (graceLeft > 0 ? ", " + std::to_string(graceLeft) + "s of grace" : "") +
           (waitingForRest ? ", waiting for rest" : "");
}

}  // namespace Kestrune::Ads
