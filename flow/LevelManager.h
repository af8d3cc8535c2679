#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/LevelState.h"
#include "foundation/ManagerBase.h"

namespace Kestrune::RemoteConfig {
struct LevelConfigRemoteData;
}

namespace Managers {

// The level sequence: two saved counters ("playedLevelCount", "currentLevel") turned into the
// level to play now, with levels switched off remotely and a loop that starts again from a
// remotely chosen level after the last one. The two delivery modes derive from it and share
// its accessor and state event.
class LevelManager : public ManagerBase<LevelManager, LevelState> {
  public:
    std::vector<std::function<void()>> OnLevelLoaded;  // after each level load
    bool startByLevelNumber = false;  // set by the test panel; cleared by every calculation
    int startLevelNumber = 0;
    int levelCounter = 0;      // levels played, saved as "playedLevelCount"
    bool isRestarted = false;  // the next load repeats the current level

    virtual void SetMaxLevelCount() = 0;
    virtual void LoadValues();
    virtual void SaveValues();
    // Loads the level the counters point at; false (with the error logged) when none could be.
    virtual bool LoadCurrentLevel();
    virtual void SetNextLevel();
    virtual void Reset();

    void LoadNextLevel();
    // Sets both counters and saves them (the test panel's level choice).
    void SetCounters(int played, int current);
    // Saved counters beyond this are repaired at load: far beyond any player, and far enough
    // from the end of the int range that the level number never wraps.
    static constexpr int kMaxCounter = 1'000'000'000;
    int GetCurrentLevel() const { return currentLevelIndex; }

    // What the state dump shows.
    int MaxLevelCount() const { return maxLevelCount; }
    int PrevLoadedLevelIndex() const { return prevLoadedLevelIndex; }
    const std::vector<int>& LevelIndexesToUse() const { return levelIndexesToUse; }
    const std::vector<int>& LevelIndexesToUseAfterLoop() const {
        return levelIndexesToUseAfterLoop;
    }
    static int LevelToLoopFrom();
    // The name of the level loaded last, as its mode knows it.
    virtual std::string LoadedLevelName() const = 0;
    virtual const char* ModeName() const = 0;

    void awake() override;

    ~LevelManager() override = default;

  protected:
    LevelManager() = default;
    LevelManager(const LevelManager&) = default;

    // The part every mode runs first: clears the restart, saves the counters, resets the state.
    // True when the mode's part goes on to load a level.
    virtual bool LoadLevel();
    // The level index to play now; nullopt (with an error logged) when no level is in play.
    std::optional<int> CalculatedCurrentLevel();
    void OnMaxLevelCountSet();
    void NotifyLevelLoaded();

    int maxLevelCount = 0;

  private:
    static int LoadCounter(const std::string& key);
    void LoopLevelNumberCheck();
    void SetLevelIndexLists();
    static Kestrune::RemoteConfig::LevelConfigRemoteData& LevelOptions();

    int currentLevelIndex = 0;
    int prevLoadedLevelIndex = -1;
    std::vector<int> levelIndexesToUse;
    std::vector<int> levelIndexesToUseAfterLoop;
};

}  // namespace Managers
