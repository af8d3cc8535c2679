#pragma once

#include <nlohmann/json.hpp>

#include "platform/Component.h"

// The `flow` section of the state dump: the game, level and UI states as names, the level
// sequence and the panels with their transitions. Lives with the managers, across scene
// loads; reads what exists and never creates a manager. Fields:
//   gameState, levelState, uiState, previousUiState    state names ("Init", "Playing" ...)
//   mode                                               "asset", "scene", or null before the start
//   levelCounter, currentLevelIndex, levelNumber        counters; levelNumber = levelCounter + 1
//   levelCount, levelIndexesToUse, levelIndexesToUseAfterLoop, levelToLoopFrom
//   loadedLevel                                         name of the level loaded last
//   levelText, lostText                                 the level label and the lost panel's text
//   panels.NAME: shown, active, phase, scale, alpha     per registered panel (phase null without
//                                                       a transition)
class FlowStateSection : public platform::Cloneable<FlowStateSection> {
  public:
    static constexpr const char* kSectionName = "flow";

    static nlohmann::json Collect();

    void awake() override;
    void onDestroy() override;
};
