#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "autoplay/AutoplayBoard.h"
#include "autoplay/AutoplayChoice.h"
#include "platform/Autoplay.h"
#include "platform/Ref.h"

namespace platform {
class SceneObject;
}

// The `--autoplay` player: looks at the game as automation sees it (the `game` section of the
// state dump), waits until the board is at rest, decides like a sensible player
// (SensibleMoveChooser) and acts only through taps and clicks, one action at a time with a
// short pause after each, as a person would (and so that animations can finish). It then
// checks on the next board at rest that the action had its effect and keeps the tally for
// the summary. When nothing sensible can be done it waits; it never ends a run by itself.
class SensiblePlayerPolicy final : public platform::AutoplayPolicy {
  public:
    static constexpr const char* kPolicyName = "sensible";
    // Frames between two taps or clicks (a tenth of a second at 60 frames per second).
    static constexpr int kFramesBetweenActions = 6;
    // While the board is moving it is looked at every other frame.
    static constexpr int kFramesBetweenLooks = 2;

    struct Counters {
        long long frames = 0;           // frames seen (beforeFrame calls)
        long long actions = 0;          // taps and clicks
        long long tutorialActions = 0;  // of them, done as the first-play tutorial pointed
        long long moves = 0;            // runs moved from slot to slot
        long long keysMoved = 0;
        long long feeds = 0;  // runs sent into the box
        long long keysFed = 0;
        long long mergePresses = 0;
        long long merges = 0;  // slots merged
        long long combos = 0;  // merge presses that merged several slots at once
        long long boxesOpened = 0;
        long long boxMoney = 0;  // what the opened boxes promised to pay
        long long slotsBought = 0;
        long long dollarsOnSlots = 0;
        long long getKeyPresses = 0;
        double dollarsOnKeys = 0.0;  // paid for get-key presses
        long long emptyDeals = 0;    // get-key presses that dealt no key
        long long shuffles = 0;
        long long refused = 0;     // actions the game turned down
        long long dropped = 0;     // selections found lying about and put down
        long long busyFrames = 0;  // looks at a board still moving
        long long idleFrames = 0;  // at rest with nothing sensible to do
        double idleSeconds = 0.0;  // game time of those frames
        int highestKeyIndex = -1;  // highest key kind seen on the board
        int highestKeyNumber = 0;  // its number
        int unlockedKeyNumber = 0;
        int minSpawnableKeyIndex = 0;   // lowest kind the get-key button deals
        int boardHighestKeyIndex = -1;  // highest kind on the board now
        int nextSlotPrice = 0;          // on the first locked slot's lock; 0 once all are open
        int slotsLeft = 0;              // locked slots still to buy
        float dollars = 0.f;
        float gems = 0.f;
        float lowestDollars = 0.f;
        float lowestGems = 0.f;
        bool seenBoard = false;
    };

    void beforeFrame(platform::AutoplayInput& input) override;
    std::string summary() const override;
    std::vector<platform::AutoplayFigure> figures() const override;
    std::vector<platform::AutoplayMilestone> milestones() const override { return milestones_; }

    const Counters& counters() const { return counters_; }
    // The board at the last look (nullopt before the game scene is up).
    const std::optional<AutoplayBoard>& lastBoard() const { return lastBoard_; }
    // The last action taken, for logs and tests.
    const AutoplayChoice& lastChoice() const { return pending_; }
    // Between the two taps of a move or a feed (a run is picked up by this player).
    bool MidAction() const { return phase_ == Phase::Selected; }

  private:
    enum class Phase { Deciding, Selected, Verifying };

    // The board now (held as lastBoard_), or nullptr before the game scene is up.
    const AutoplayBoard* Look();
    void Observe(const AutoplayBoard& board);
    void Act(platform::AutoplayInput& input, const AutoplayBoard& board,
             const AutoplayChoice& choice);
    void SecondTap(platform::AutoplayInput& input);
    void Verify(const AutoplayBoard& after);
    void Refuse(const AutoplayChoice& choice);
    bool IsRefused(const AutoplayChoice& choice) const;
    // SensibleMoveChooser's choice on `board`; a board at rest is often looked at again
    // unchanged (while nothing sensible can be done), and then the choice is too.
    AutoplayChoice Choose(const AutoplayBoard& board);
    bool LockStillShown(const AutoplayBoard& board);
    platform::SceneObject* FindNamed(const std::string& name);
    bool TapObjectNamed(platform::AutoplayInput& input, const std::string& name);
    bool TapBox(platform::AutoplayInput& input);
    bool ClickButtonNamed(platform::AutoplayInput& input, const std::string& name);
    void Acted();
    void Reached(std::string milestone);
    // Board position of the slot the game holds as selected; -1 when none.
    static int SelectedSlot();
    std::optional<int> KeyIndexOfNumber(int number);
    int KeyNumberOfIndex(int index);

    Counters counters_;
    Phase phase_ = Phase::Deciding;
    int wait_ = 0;
    double startTime_ = -1.0;
    double lastTime_ = 0.0;
    std::optional<AutoplayBoard> lastBoard_;
    AutoplayBoard looking_;  // storage for the next look, swapped with lastBoard_'s
    AutoplayBoard before_;   // the board the pending action was chosen on
    AutoplayChoice pending_;
    std::uint64_t refusedOn_ = 0;  // board the refused choices were refused on
    std::vector<AutoplayChoice> refusedChoices_;
    struct LastChoice {
        AutoplayBoard board;
        std::uint64_t refusedOn = 0;
        std::vector<AutoplayChoice> refused;
        AutoplayChoice choice;
    };
    std::optional<LastChoice> lastChoice_;
    platform::Ref<platform::SceneObject> box_;  // the box last seen beside the board
    nlohmann::json onboarding_;                 // the tutorial's section at the last look
    bool tutorialOver_ = false;                 // once completed, the tutorial does not come back
    bool boxSeen_ = false;
    std::vector<int> keyNumbers_;      // key number of each key index
    int boxMoneySeen_ = 0;             // what the box last seen beside the board pays
    int firstUnlockedSeen_ = -1;       // unlocked kinds at the first look
    std::vector<bool> completedSeen_;  // slots completed at the last look
    std::vector<platform::AutoplayMilestone> milestones_;
    std::unordered_map<std::string, platform::Ref<platform::SceneObject>> named_;
};

// Registers the policy above as the game's autoplay policy ("sensible").
void registerAutoplayPolicy();
