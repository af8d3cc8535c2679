/*
 * Plays the game as a player would, through taps and button clicks. On each frame not spent
 * waiting it looks at the board, updates its counters and works through three phases: Deciding
 * picks an action and starts it, Selected gives the second tap of a move or feed, and Verifying
 * compares the settled board with the one saved before the action. An action without the expected
 * effect is remembered as refused for that board, which keeps the chooser from repeating it.
 * Pauses are counted down in `wait_`. Scene objects are reached by name or through the installed
 * AutoplayView.
 */
#include "autoplay/SensiblePlayerPolicy.h"

#include <algorithm>
#include <iomanip>
#include <memory>
#include <sstream>

#include "autoplay/AutoplayView.h"
#include "autoplay/SensibleMoveChooser.h"
#include "autoplay/TutorialPointerFollower.h"
#include "platform/Adverts.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/StateSections.h"
#include "platform/Time.h"

namespace {

using Kind = AutoplayChoice::Kind;

std::string slotName(int i) {
    return "KeySlot_" + std::to_string(i);
}
std::string lockName(int i) {
    return "KeySlotLock_" + std::to_string(i);
}

int totalKeys(const AutoplayBoard& board) {
    int n = 0;
    for (const auto& s : board.slots) n += static_cast<int>(s.keys.size());
    return n;
}

// A slot number outside the board, such as the -1 of an unused field in a choice, counts as an
// empty slot.
std::size_t keysIn(const AutoplayBoard& board, int slot) {
    return slot >= 0 && slot < static_cast<int>(board.slots.size())
               ? board.slots[static_cast<size_t>(slot)].keys.size()
               : 0;
}

}  // namespace

// Hands over a factory, so a player is made only when the registered function is called.
void registerAutoplayPolicy() {
    platform::autoplay().registerPolicy(SensiblePlayerPolicy::kPolicyName,
                                        [] { return std::make_unique<SensiblePlayerPolicy>(); });
}

void SensiblePlayerPolicy::beforeFrame(platform::AutoplayInput& input) {
    // Counted before the early returns, so the figure covers waiting and busy frames as well.
    ++counters_.frames;
    // A `wait_` of 3 skips three frames and the fourth looks again. Nothing is observed in
    // between, which is why Observe works from the difference between two looks.
    if (wait_ > 0) {
        --wait_;
        return;
    }
    if (platform::services().adverts && platform::adverts().isShowing()) {
        // An advert covers the game: a player waits for it to close.
        ++counters_.busyFrames;
        return;
    }
    const AutoplayBoard* board = Look();
    if (!board) {
        ++counters_.busyFrames;  // the game scene is not up yet
        return;
    }
    // Comes before the phase tests, so merges and new boxes are noticed on a moving board and
    // during the tutorial too.
    Observe(*board);
    // Handled ahead of the at-rest test: the second tap is due as soon as the pause after the
    // pick-up is over, whatever the other slots are doing.
    if (phase_ == Phase::Selected) {
        SecondTap(input);
        return;
    }
    if (!board->AtRest() || LockStillShown(*board)) {
        ++counters_.busyFrames;
        // This frame's look is part of the gap: were kFramesBetweenLooks 4, three frames would be
        // skipped and the fourth would look again.
        wait_ = kFramesBetweenLooks - 1;
        return;
    }
    // Reached only with the board at rest, since keys still in flight could make the counts differ
    // from the final ones. A refusal recorded here already holds for the choice made further down
    // in this same frame.
    if (phase_ == Phase::Verifying) {
        Verify(*board);
        phase_ = Phase::Deciding;
    }
    if (TutorialPointerFollower::Running(onboarding_)) {
        // A new player does what the tutorial points at, and only that.
        if (TutorialPointerFollower::Act(input, onboarding_)) {
            ++counters_.tutorialActions;
            Acted();
        } else {
            ++counters_.idleFrames;
        }
        return;
    }
    if (const int stray = SelectedSlot(); stray >= 0) {
        // Something is picked up that this player did not pick up: put it down first.
        if (TapObjectNamed(input, slotName(stray))) ++counters_.dropped;
        // Called whether or not the tap landed, so a failed one is tried again after the usual
        // pause.
        Acted();
        return;
    }
    const AutoplayChoice choice = Choose(*board);
    if (choice.kind == Kind::None) {
        ++counters_.idleFrames;
        // Only this branch adds idle time. An idle tutorial frame counts in `idleFrames` alone, so
        // the two figures do not cover the same frames.
        counters_.idleSeconds += platform::time().deltaTime();
        return;
    }
    Act(input, *board, choice);
}

// Returns the board of this look, or nullptr while there is none. The pointer leads into
// `lastBoard_`, whose contents the next successful look replaces, so a board needed for longer has
// to be copied, as Act does.
const AutoplayBoard* SensiblePlayerPolicy::Look() {
    // The tutorial's section only while it may still run; the board is read off the game itself.
    if (!tutorialOver_) {
        onboarding_ = platform::stateSections().collectSection("onboarding");
        // Once `completed` has been seen true the section is not collected again. A result that is
        // no object, or lacks the field, leaves the tutorial open and is asked for again at the
        // next look.
        tutorialOver_ = onboarding_.is_object() && onboarding_.value("completed", false);
    } else {
        onboarding_ = nlohmann::json();
    }
    AutoplayBoard& board = looking_;
    AutoplayView* view = AutoplayView::Installed();
    if (!view || !view->Read(board, [this](int number) { return KeyIndexOfNumber(number); }))
        return nullptr;
    // Has to follow the view's Read, which resets the price with the rest of the board. If no lock
    // is found or it shows no whole number, the price stays empty and the chooser buys nothing.
    if (const int locked = board.FirstLockedSlot(); locked >= 0)
        if (const platform::SceneObject* lock = FindNamed(lockName(locked)))
            board.firstLockedPrice = view->ShownLockPrice(*lock);
    // A negative start time means that no board has been seen yet; the clock of the run starts
    // with the first one.
    if (startTime_ < 0.0) startTime_ = platform::time().time();
    lastTime_ = platform::time().time();
    if (lastBoard_)
        std::swap(*lastBoard_, board);  // the board before becomes the next look's storage
    else
        lastBoard_ = std::move(board);
    return &*lastBoard_;
}

// Compares this look with what the last one left in `completedSeen_`, `box_` and the counters, so
// each of these must be updated only after it has been compared.
void SensiblePlayerPolicy::Observe(const AutoplayBoard& board) {
    Counters& c = counters_;
    if (!c.seenBoard) {
        c.lowestDollars = board.dollars;
        c.lowestGems = board.gems;
        c.seenBoard = true;
    }
    c.dollars = board.dollars;
    c.gems = board.gems;
    c.lowestDollars = std::min(c.lowestDollars, board.dollars);
    c.lowestGems = std::min(c.lowestGems, board.gems);
    // A completed slot that no longer is has merged, whoever pressed the button (the tutorial
    // has the player merge too).
    int merged = 0;
    // The slot must still be unlocked. If two slots were completed at the last look and neither is
    // now, `merged` is 2, which adds two merges and one combo.
    for (size_t i = 0; i < board.slots.size() && i < completedSeen_.size(); ++i)
        if (completedSeen_[i] && board.slots[i].unlocked && !board.slots[i].completed) ++merged;
    completedSeen_.clear();
    for (const auto& s : board.slots) completedSeen_.push_back(s.unlocked && s.completed);
    if (merged > 0) {
        // Tested before the count is raised; afterwards it could no longer be zero and the
        // milestone would be missed.
        if (c.merges == 0) Reached("first merge");
        c.merges += merged;
        if (merged > 1) ++c.combos;
    }
    if (firstUnlockedSeen_ < 0) firstUnlockedSeen_ = board.unlockedKeyNumber;
    // Kinds already unlocked at the first look are no milestones: with 5 at first and 7 now, this
    // reports 6 and 7, and the next look goes on from 7.
    for (int n = std::max(c.unlockedKeyNumber, firstUnlockedSeen_) + 1;
         n <= board.unlockedKeyNumber; ++n)
        Reached("kind " + std::to_string(n) + " unlocked");
    c.unlockedKeyNumber = board.unlockedKeyNumber;
    c.minSpawnableKeyIndex = board.minSpawnableKeyIndex;
    const int highest = board.HighestKeyIndex();
    c.boardHighestKeyIndex = highest;
    c.nextSlotPrice = board.firstLockedPrice.value_or(0);
    c.slotsLeft =
        static_cast<int>(std::count_if(board.slots.begin(), board.slots.end(),
                                       [](const AutoplayBoard::Slot& s) { return !s.unlocked; }));
    // A maximum over the whole run, while `boardHighestKeyIndex` also follows the board down and
    // is -1 when it holds no keys.
    if (highest > c.highestKeyIndex) {
        c.highestKeyIndex = highest;
        c.highestKeyNumber = KeyNumberOfIndex(highest);
    }
    // A box is replaced only once it has opened: every new box after the first one seen
    // means one more opened.
    const AutoplayView* view = AutoplayView::Installed();
    if (platform::SceneObject* box = view ? view->StandingBox() : nullptr) {
        if (boxSeen_ && box_.get() != box) {
            ++c.boxesOpened;
            // Adds the amount noted while the previous box stood, before the lines below overwrite
            // it with the new box's. A box's money is therefore counted only when its successor
            // appears.
            c.boxMoney += boxMoneySeen_;
            if (c.boxesOpened == 1) Reached("first box opened");
        }
        box_ = box->ref();
        boxMoneySeen_ = view->StandingBoxMoney();
        boxSeen_ = true;
    }
}

// Saves the board and the choice first, because SecondTap, Verify and Refuse work from `before_`
// and `pending_`. Merging, getting keys, shuffling and buying are finished here and left for
// Verify to judge, while a move or feed only lifts the run and returns early in phase Selected. A
// tap or click that does not land is refused at once and still takes the pause.
void SensiblePlayerPolicy::Act(platform::AutoplayInput& input, const AutoplayBoard& board,
                               const AutoplayChoice& choice) {
    before_ = board;
    pending_ = choice;
    bool acted = false;
    switch (choice.kind) {
        case Kind::Merge:
            acted = ClickButtonNamed(input, "MergeButton");
            break;
        case Kind::GetKey:
            acted = ClickButtonNamed(input, "GetKeyButton");
            break;
        case Kind::Shuffle:
            // If a second click is needed, its result replaces that of the first, so a shuffle
            // left unconfirmed is refused.
            acted = ClickButtonNamed(input, "ShuffleButton");
            // Before a first shuffle the button asks for a second tap: a player gives it.
            if (acted)
                if (const platform::SceneObject* b = platform::scenes().findObject("ShuffleButton"))
                    if (const AutoplayView* view = AutoplayView::Installed();
                        view && view->ShuffleAsking(*b))
                        acted = ClickButtonNamed(input, "ShuffleButton");
            break;
        case Kind::BuySlot:
            acted = TapObjectNamed(input, lockName(choice.from));
            break;
        case Kind::Move:
        case Kind::Feed:
            // The pick-up; the second tap follows once the run is lifted.
            if (TapObjectNamed(input, slotName(choice.from))) {
                phase_ = Phase::Selected;
                Acted();
                return;
            }
            break;
        case Kind::None:
            return;
    }
    if (acted)
        phase_ = Phase::Verifying;
    else
        Refuse(choice);
    Acted();
}

// The phase goes back to Deciding first, so both failure paths end there with the choice refused;
// only a tap that lands moves on to Verifying.
void SensiblePlayerPolicy::SecondTap(platform::AutoplayInput& input) {
    phase_ = Phase::Deciding;
    // Leaves without calling Acted, so no pause is set and the next frame can decide anew, or put
    // down a run lifted from another slot.
    if (SelectedSlot() != pending_.from) {
        Refuse(pending_);  // the run was not picked up
        return;
    }
    const bool tapped =
        pending_.kind == Kind::Feed ? TapBox(input) : TapObjectNamed(input, slotName(pending_.to));
    if (tapped)
        phase_ = Phase::Verifying;
    else
        Refuse(pending_);
    Acted();
}

// Judges the action in `pending_` by comparing `before_` with the settled board, and refuses it if
// the expected change is not there.
void SensiblePlayerPolicy::Verify(const AutoplayBoard& after) {
    Counters& c = counters_;
    switch (pending_.kind) {
        case Kind::Move:
            // The target must have grown by exactly the chosen count: 3 keys and a run of 2 must
            // give 5. Any other size counts as a refusal.
            if (keysIn(after, pending_.to) ==
                keysIn(before_, pending_.to) + static_cast<size_t>(pending_.count)) {
                ++c.moves;
                c.keysMoved += pending_.count;
            } else {
                Refuse(pending_);
            }
            break;
        case Kind::Feed:
            // Any drop is a success, and the real difference is recorded, not the planned count: 6
            // keys before and 4 after add 2.
            if (keysIn(after, pending_.from) < keysIn(before_, pending_.from)) {
                ++c.feeds;
                c.keysFed += static_cast<long long>(keysIn(before_, pending_.from) -
                                                    keysIn(after, pending_.from));
            } else {
                Refuse(pending_);
            }
            break;
        case Kind::Merge: {
            int merged = 0;
            for (size_t i = 0; i < before_.slots.size() && i < after.slots.size(); ++i)
                if (before_.slots[i].unlocked && before_.slots[i].completed &&
                    !after.slots[i].completed)
                    ++merged;
            ++c.mergePresses;
            if (merged == 0) Refuse(pending_);  // the merges themselves are counted as seen
            break;
        }
        case Kind::BuySlot: {
            const size_t i = static_cast<size_t>(pending_.from);
            if (i < after.slots.size() && after.slots[i].unlocked) {
                ++c.slotsBought;
                // The price is taken from the board before the purchase, as `after` no longer has
                // this slot as its first locked one.
                c.dollarsOnSlots += before_.firstLockedPrice.value_or(0);
                Reached("slot " + std::to_string(c.slotsBought) + " bought");
            } else {
                Refuse(pending_);
            }
            break;
        }
        case Kind::GetKey:
            // A press is counted even if it deals nothing. In the sum below, 100 dollars before
            // and 80 after add 20, while a balance that rose adds 0 and never lowers the total.
            ++c.getKeyPresses;
            // The price is what left the balance: nothing else pays or charges while keys are
            // dealt.
            c.dollarsOnKeys += std::max(
                0.0, static_cast<double>(before_.dollars) - static_cast<double>(after.dollars));
            if (totalKeys(after) <= totalKeys(before_)) {
                ++c.emptyDeals;
                Refuse(pending_);  // not again on this board
            }
            break;
        case Kind::Shuffle:
            ++c.shuffles;
            // The hash depends on the order of keys in each slot, so a shuffle that leaves every
            // key in place is refused on this board.
            if (after.ContentsHash() == before_.ContentsHash()) Refuse(pending_);
            break;
        case Kind::None:
            break;
    }
}

// The list belongs to a single board, the one whose hash is in `refusedOn_`; a refusal on another
// board clears it, so refusals on an earlier board are forgotten. The hash is taken from
// `before_`, the board the choice was made on. Refused key deals and shuffles are remembered like
// the rest but stay out of the `refused` counter.
void SensiblePlayerPolicy::Refuse(const AutoplayChoice& choice) {
    if (choice.kind != Kind::GetKey && choice.kind != Kind::Shuffle) ++counters_.refused;
    const std::uint64_t on = before_.ContentsHash();
    if (on != refusedOn_) {
        refusedOn_ = on;
        refusedChoices_.clear();
    }
    refusedChoices_.push_back(choice);
}

bool SensiblePlayerPolicy::IsRefused(const AutoplayChoice& choice) const {
    // `lastBoard_` is the board of the current look, so refusals stop applying once its slots
    // change. A changed balance alone does not lift them, as the hash leaves balances out.
    if (!lastBoard_ || lastBoard_->ContentsHash() != refusedOn_) return false;
    return std::find(refusedChoices_.begin(), refusedChoices_.end(), choice) !=
           refusedChoices_.end();
}

// `None` sets no pause, so an idle board comes through here frame after frame; the last answer is
// reused while the board and the refusals are equal. Board equality includes balances, buttons and
// box, so a single dollar more is enough for a new search.
AutoplayChoice SensiblePlayerPolicy::Choose(const AutoplayBoard& board) {
    // What the chooser reads: the board, and the choices refused on it.
    if (lastChoice_ && lastChoice_->refusedOn == refusedOn_ && lastChoice_->board == board &&
        lastChoice_->refused == refusedChoices_)
        return lastChoice_->choice;
    const AutoplayChoice choice = SensibleMoveChooser::Choose(
        board, [this](const AutoplayChoice& c) { return IsRefused(c); });
    if (lastChoice_) {
        lastChoice_->board = board;  // reusing the storage
        lastChoice_->refusedOn = refusedOn_;
        lastChoice_->refused = refusedChoices_;
        lastChoice_->choice = choice;
    } else {
        lastChoice_ = LastChoice{board, refusedOn_, refusedChoices_, choice};
    }
    return choice;
}

// While this is true, beforeFrame does not reach Verify, so a purchase is confirmed only after the
// lock is gone. A slot that did not open gives false, and Verify can refuse the purchase without
// delay.
bool SensiblePlayerPolicy::LockStillShown(const AutoplayBoard& board) {
    // A bought slot opens at once, but its lock shrinks away over it for a moment and takes
    // the taps meant for the slot until it is gone.
    if (phase_ != Phase::Verifying || pending_.kind != Kind::BuySlot) return false;
    const size_t i = static_cast<size_t>(pending_.from);
    return i < board.slots.size() && board.slots[i].unlocked &&
           FindNamed(lockName(pending_.from)) != nullptr;
}

platform::SceneObject* SensiblePlayerPolicy::FindNamed(const std::string& name) {
    // The objects looked up stay the same for long stretches; finding one by name walks the scene.
    auto it = named_.find(name);
    // A remembered object counts only while it is active and still bears the name. Otherwise the
    // scene is searched again, and a search that finds nothing drops the entry.
    if (it != named_.end())
        if (platform::SceneObject* o = it->second.get();
            o && o->activeInHierarchy() && o->name() == name)
            return o;
    platform::SceneObject* found = platform::scenes().findObject(name);
    if (found)
        named_[name] = found->ref();
    else
        named_.erase(name);
    return found;
}

bool SensiblePlayerPolicy::TapObjectNamed(platform::AutoplayInput& input, const std::string& name) {
    platform::SceneObject* object = FindNamed(name);
    return object && input.tapObject(*object);
}

bool SensiblePlayerPolicy::TapBox(platform::AutoplayInput& input) {
    // The box standing beside the board; an opened one may still be sliding out.
    if (const AutoplayView* view = AutoplayView::Installed())
        if (platform::SceneObject* box = view->StandingBox()) return input.tapObject(*box);
    // Reached only when no view is installed or the view knows of no standing box.
    return TapObjectNamed(input, "Box");
}

bool SensiblePlayerPolicy::ClickButtonNamed(platform::AutoplayInput& input,
                                            const std::string& name) {
    platform::SceneObject* object = FindNamed(name);
    return object && input.clickButton(*object);
}

// Times are measured from the first look that found a board, and are 0 before that.
void SensiblePlayerPolicy::Reached(std::string milestone) {
    const double now = platform::time().time();
    milestones_.push_back({std::move(milestone), startTime_ >= 0.0 ? now - startTime_ : 0.0});
}

std::vector<platform::AutoplayFigure> SensiblePlayerPolicy::figures() const {
    const Counters& c = counters_;
    // Widens the counts explicitly, since a braced initializer does not accept a non-constant
    // integer where a double is wanted.
    const auto d = [](auto v) { return static_cast<double>(v); };
    return {
        {"dollars", d(c.dollars), false},
        {"gems", d(c.gems), false},
        {"unlocked_kinds", d(c.unlockedKeyNumber), false},
        {"lowest_dealt_kind", d(c.minSpawnableKeyIndex), false},
        {"highest_key_on_board", d(c.boardHighestKeyIndex), false},
        {"next_slot_price", d(c.nextSlotPrice), false},
        {"slots_left", d(c.slotsLeft), false},
        {"merges", d(c.merges), false},
        {"combos", d(c.combos), false},
        {"boxes_opened", d(c.boxesOpened), false},
        {"box_money", d(c.boxMoney), false},
        {"slots_bought", d(c.slotsBought), false},
        {"slot_money", d(c.dollarsOnSlots), false},
        {"get_key_presses", d(c.getKeyPresses), false},
        {"get_key_money", c.dollarsOnKeys, false},
        {"shuffles", d(c.shuffles), false},
        {"actions", d(c.actions), true},
        {"idle_seconds", c.idleSeconds, true},
    };
}

// A completed move or feed counts as two actions, the pick-up and the second tap. Tutorial steps,
// runs put down and taps that did not land count too.
void SensiblePlayerPolicy::Acted() {
    ++counters_.actions;
    wait_ = kFramesBetweenActions;
}

int SensiblePlayerPolicy::SelectedSlot() {
    const AutoplayView* view = AutoplayView::Installed();
    return view ? view->SelectedSlot() : -1;
}

std::optional<int> SensiblePlayerPolicy::KeyIndexOfNumber(int number) {
    // Called for its side effect of loading `keyNumbers_`; the result is dropped. While the list
    // is still empty no number has an index, and the view's Read is told so.
    if (keyNumbers_.empty()) KeyNumberOfIndex(0);
    auto it = std::find(keyNumbers_.begin(), keyNumbers_.end(), number);
    if (it == keyNumbers_.end()) return std::nullopt;
    return static_cast<int>(it - keyNumbers_.begin());
}

// The list is loaded on first use and asked for again as long as it is empty. With numbers 1, 2,
// 4, index 2 gives 4; an index outside the list gives index + 1, so -1 gives 0.
int SensiblePlayerPolicy::KeyNumberOfIndex(int index) {
    if (keyNumbers_.empty())
        if (const AutoplayView* view = AutoplayView::Installed()) keyNumbers_ = view->KeyNumbers();
    if (index < 0 || index >= static_cast<int>(keyNumbers_.size())) return index + 1;
    return keyNumbers_[static_cast<size_t>(index)];
}

std::string SensiblePlayerPolicy::summary() const {
    const Counters& c = counters_;
    // A run that never saw a board reports zero seconds, though its frames are still counted.
    const double seconds = startTime_ >= 0.0 ? lastTime_ - startTime_ : 0.0;
    std::ostringstream out;
    out << std::fixed << std::setprecision(1);
    out << "Autoplay (" << kPolicyName << "): " << c.frames << " frames played, " << seconds
        << " s of game time\n";
    out << "  merges " << c.merges << " (" << c.mergePresses << " merge presses), boxes opened "
        << c.boxesOpened << ", highest key " << c.highestKeyNumber << " (key index "
        << c.highestKeyIndex << "), unlocked kinds " << c.unlockedKeyNumber << "\n";
    // From here on amounts are rounded to whole numbers; the time above has to be written first to
    // keep its one decimal.
    out << std::setprecision(0);
    out << "  balances: Dollar " << c.dollars << ", Gem " << c.gems << " (lowest Dollar "
        << c.lowestDollars << ", lowest Gem " << c.lowestGems << "); slots bought " << c.slotsBought
        << " for " << c.dollarsOnSlots << " Dollars\n";
    out << "  actions " << c.actions << ": moves " << c.moves << " (" << c.keysMoved
        << " keys), box feeds " << c.feeds << " (" << c.keysFed << " keys), get-key presses "
        << c.getKeyPresses << " (" << c.emptyDeals << " dealt nothing), shuffles " << c.shuffles
        << ", refused " << c.refused << ", selections put down " << c.dropped << "; "
        << c.tutorialActions << " of them as the tutorial pointed\n";
    out << "  looks at a moving board " << c.busyFrames
        << ", idle frames (at rest, nothing sensible to do) " << c.idleFrames << "\n";
    return out.str();
}
