/*
 * Turns two saved counters into the index of the level to play. The delivery mode supplies
 * maxLevelCount, from which two index lists are built: one for the first pass and one for the loop
 * after it. LoadCurrentLevel asks CalculatedCurrentLevel for the level, moves the counters on if
 * that level was the last one loaded and no restart is marked, and then calls LoadLevel. The lists
 * have to be built before a level is calculated, and changes of the counters are saved as they are
 * made.
 */
#include "flow/LevelManager.h"

#include <algorithm>

#include "foundation/Keys.h"
#include "foundation/LevelManagerLink.h"
#include "foundation/SaveManager.h"
#include "platform/Log.h"
#include "platform/Scenes.h"
#include "services/RemoteConfigData.h"

namespace Managers {

namespace {

using Kestrune::SaveManager::Keys;
using Kestrune::SaveManager::SaveManager;

// The remainder with the sign of the divisor, so a position is never negative.
int floorMod(int a, int n) {
    // C++ gives the remainder the sign of a: -1 % 5 is -1, which becomes 4. n must be above 0,
    // which CalculatedCurrentLevel checks before it calls this.
    const int r = a % n;
    return r < 0 ? r + n : r;
}

void erase(std::vector<int>& list, int value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end()) list.erase(it);
}

bool contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The save facade reaches the live level manager through this link; it never creates one.
void connectSaveFacade() {
    // The manager is looked up at each call instead of being captured, so the callbacks hold no
    // pointer that could go stale. Their result tells whether a manager was there to do the work.
    Kestrune::SaveManager::LevelManagerLink::Connect(
        [] {
            LevelManager* lm = LevelManager::Existing();
            if (lm) lm->LoadValues();
            return lm != nullptr;
        },
        [] {
            LevelManager* lm = LevelManager::Existing();
            if (lm) lm->SaveValues();
            return lm != nullptr;
        });
}

}  // namespace

// Returns the shared configuration itself, not a copy, so the loop start that LoopLevelNumberCheck
// repairs is what later reads see.
Kestrune::RemoteConfig::LevelConfigRemoteData& LevelManager::LevelOptions() {
    return Kestrune::RemoteConfig::RemoteConfigData::I().levelConfig.value;
}

int LevelManager::LevelToLoopFrom() {
    return LevelOptions().levelToLoopFrom;
}

// A hand-edited or damaged counter outside 0 ... kMaxCounter is set to the nearest end, with a
// warning.
int LevelManager::LoadCounter(const std::string& key) {
    const int loaded = SaveManager::LoadValue(key, 0);
    if (loaded >= 0 && loaded <= kMaxCounter) return loaded;
    const int fixed = loaded < 0 ? 0 : kMaxCounter;
    platform::logWarning("LevelManager: the saved \"" + key + "\" " + std::to_string(loaded) +
                         " is outside 0 to " + std::to_string(kMaxCounter) + "; it is set to " +
                         std::to_string(fixed));
    // The repaired number is only returned; the save keeps the old one until SaveValues next runs.
    return fixed;
}

void LevelManager::LoadValues() {
    levelCounter = LoadCounter(Keys::PLAYED_LEVEL_COUNT);
    currentLevelIndex = LoadCounter(Keys::CURRENT_LEVEL);
}

void LevelManager::SetCounters(int played, int current) {
    levelCounter = std::clamp(played, 0, kMaxCounter);
    currentLevelIndex = std::clamp(current, 0, kMaxCounter);
    SaveValues();
}

void LevelManager::SaveValues() {
    SaveManager::SaveValue(Keys::PLAYED_LEVEL_COUNT, levelCounter);
    SaveManager::SaveValue(Keys::CURRENT_LEVEL, currentLevelIndex);
}

bool LevelManager::LoadCurrentLevel() {
    std::optional<int> level = CalculatedCurrentLevel();
    if (!level) return false;
    // Already played and not being retried: move on.
    if (*level == prevLoadedLevelIndex && !isRestarted) SetNextLevel();
    level = CalculatedCurrentLevel();
    if (!level) return false;
    prevLoadedLevelIndex = *level;
    const bool loaded = LoadLevel();
    startByLevelNumber = false;
    return loaded;
}

void LevelManager::SetNextLevel() {
    // At the end of the range the counters stay: the level number never wraps.
    levelCounter = std::min(levelCounter, kMaxCounter - 1) + 1;
    // This may step past the last position; CalculatedCurrentLevel brings it back into range.
    currentLevelIndex = std::min(currentLevelIndex, kMaxCounter - 1) + 1;
    SaveValues();
}

void LevelManager::LoadNextLevel() {
    SetNextLevel();
    LoadCurrentLevel();
}

void LevelManager::Reset() {
    SetState(LevelState::Init);
}

bool LevelManager::LoadLevel() {
    isRestarted = false;
    SaveValues();
    SetState(LevelState::Init);
    return true;
}

// Besides finding the level, this clears startByLevelNumber and rewrites currentLevelIndex, so it
// is not a plain query.
std::optional<int> LevelManager::CalculatedCurrentLevel() {
    startByLevelNumber = false;
    // The counter as this session has it; it is saved at every change, but a save cleared
    // during the session reads back 0.
    const int saved = currentLevelIndex;
    const bool firstPass = levelCounter < maxLevelCount;
    const std::vector<int>& list = firstPass ? levelIndexesToUse : levelIndexesToUseAfterLoop;
    // Must come before floorMod, which would otherwise divide by 0.
    if (maxLevelCount <= 0 || list.empty()) {
        platform::logError(
            "No level is in play (every level is switched off, or none exists); no level is "
            "loaded");
        return std::nullopt;
    }
    const int count = firstPass ? maxLevelCount : static_cast<int>(list.size());
    // The loop position comes from the levels played, not from the saved position. With 5 levels,
    // none switched off, and a loop from level 3, the loop list is 2, 3, 4: a counter of 5 gives
    // (5 + 1 - 3) mod 3 = 0, so index 2, and a counter of 6 gives index 3.
    const int p =
        firstPass ? floorMod(saved, count) : floorMod(levelCounter + 1 - LevelToLoopFrom(), count);
    // The first pass wraps by maxLevelCount rather than by the list's size, so the position is
    // checked before it is used.
    if (p >= static_cast<int>(list.size())) {
        platform::logError("Level position " + std::to_string(p) +
                           " is beyond the levels in play; no level is loaded");
        return std::nullopt;
    }
    // What is stored is a position in the list just used, not a level index: in the loop of 2, 3,
    // 4, position 0 means level index 2.
    currentLevelIndex = p;
    return list[static_cast<size_t>(p)];
}

// The loop start is checked first, against the full count, because building the lists lowers
// maxLevelCount for levels switched off.
void LevelManager::OnMaxLevelCountSet() {
    LoopLevelNumberCheck();
    SetLevelIndexLists();
}

void LevelManager::NotifyLevelLoaded() {
    // Iterates over a copy, so a callback may add or remove listeners; such a change takes effect
    // from the next notification.
    const std::vector<std::function<void()>> callbacks = OnLevelLoaded;
    for (const auto& c : callbacks)
        if (c) c();
}

void LevelManager::LoopLevelNumberCheck() {
    Kestrune::RemoteConfig::LevelConfigRemoteData& options = LevelOptions();
    if (options.levelToLoopFrom > maxLevelCount || options.levelToLoopFrom < 1) {
        platform::logWarning(
            "'levelToLoopFrom' variable on Remote Manager Level Config should assign to be "
            "between '1' & maxLevelCount ! It has been set as '1' to loop from start level");
        options.levelToLoopFrom = 1;
    }
}

void LevelManager::SetLevelIndexLists() {
    const Kestrune::RemoteConfig::LevelConfigRemoteData& options = LevelOptions();
    // Appends to the lists, so both must be empty when this runs.
    for (int i = 0; i < maxLevelCount; ++i) {
        levelIndexesToUse.push_back(i);
        levelIndexesToUseAfterLoop.push_back(i);
    }
    // A loop from level 3 removes indexes 0 and 1; a loop from level 1 ends the range at -1 and
    // removes nothing.
    for (int i = 0; i <= options.levelToLoopFrom - 2; ++i) erase(levelIndexesToUseAfterLoop, i);
    for (const auto& config : options.levelConfigs) {
        if (config.isEnabled) continue;
        maxLevelCount -= 1;
        // Level numbers start at 1 and indexes at 0. A number of 0 or less becomes -1, which is
        // never in the list.
        const int k = config.levelNumber > 0 ? config.levelNumber - 1 : -1;
        if (!contains(levelIndexesToUse, k)) {
            platform::logWarning("There is no 'Level => (" + std::to_string(config.levelNumber) +
                                 ")' so it couldn't be removed from game on RemoteManager "
                                 "LevelConfig !");
            break;
        }
        erase(levelIndexesToUse, k);
        // A level before the loop start is already gone from this list, and erase ignores a value
        // it does not find.
        erase(levelIndexesToUseAfterLoop, k);
    }
}

// The counters are loaded before the number of levels is known, so they are limited only by
// kMaxCounter here and fitted to the levels when one is calculated. Keeping the object across
// scene loads preserves the restart mark and the last loaded index, which LoadCurrentLevel
// compares.
void LevelManager::awake() {
    connectSaveFacade();
    Reset();
    LoadValues();
    SetMaxLevelCount();
    platform::scenes().dontDestroyOnLoad(object());
}

}  // namespace Managers
