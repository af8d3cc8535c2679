/*
 * Gathers string constants in one place, with no mutable state and no behaviour, so that code
 * writing a value and code reading it back share one spelling. The constants are inline, so every
 * source file that includes this sees the same string objects.
 */
#pragma once

#include <string>

#include "platform/Component.h"

namespace Kestrune::SaveManager {

// The fixed names of the game: save-store keys, tags, layers and animation parameters.
// A trailing underscore is part of the key; prefixes get a decimal index appended
// (KEY_SLOT_DATA + "3"). Never used as a component itself.
class Keys : public platform::Component {
  public:
    inline static const std::string ANIM_RUN = "Run";
    inline static const std::string ANIM_IDLE = "Idle";
    inline static const std::string ANIM_MODE = "AnimMode";
    inline static const std::string RESOURCES_PATH_OBJECT_NAME = "";

    inline static const std::string TAG_UNTAGGED = "Untagged";
    inline static const std::string TAG_PLAYER = "Player";
    inline static const std::string TAG_FINISH = "Finish";
    inline static const std::string TAG_RESPAWN = "Respawn";
    inline static const std::string TAG_EDITOR_ONLY = "EditorOnly";
    inline static const std::string TAG_MAIN_CAMERA = "MainCamera";

    inline static const std::string LAYER_DEFAULT = "Default";
    inline static const std::string LAYER_TRANSPARENT_FX = "TransparentFX";
    inline static const std::string LAYER_IGNORE_RAYCAST = "Ignore Raycast";
    inline static const std::string LAYER_WATER = "Water";
    inline static const std::string LAYER_UI = "UI";

    // These texts identify values already on players' devices. After a change here,
    // SaveManager::LoadValue finds the new key absent and returns the caller's default without a
    // warning, so the old progress seems lost.
    inline static const std::string CURRENT_MONEY = "currentMoney";
    inline static const std::string PLAYED_LEVEL_COUNT = "playedLevelCount";
    inline static const std::string CURRENT_LEVEL = "currentLevel";
    // The stored text differs from the constant's name; the text is what existing saves depend on,
    // so don't align the two.
    inline static const std::string HIGH_SCORE = "lastSavedBestScore";
    inline static const std::string INTER_LEVEL_NO = "interLevelNo";
    inline static const std::string TIME_SPENT_EVENT_SAVE_KEY = "timeSpentEvent";
    inline static const std::string WATCHED_REWARDED_COUNT_SAVE_KEY = "watchedRewardedCountSaveKey";
    inline static const std::string WATCHED_INTER_COUNT_SAVE_KEY = "watchedInterCountSaveKey";
    inline static const std::string LIFE_TIME_ELAPSED_TIME_SAVE_KEY = "lifeTimeElapsedTimeSaveKey";

    // The underscore keeps name and index apart: UNLOCKED_KEY_NUMBER + std::to_string(12) gives
    // "unlockedKeyNumber_12". No prefix in this group begins another, so equal indexes under
    // different prefixes never meet in one key.
    inline static const std::string KEY_SLOT_DATA = "keySlotData_";
    inline static const std::string UNLOCKED_KEY_NUMBER = "unlockedKeyNumber_";
    inline static const std::string MIN_SPAWNABLE_KEY_NUMBER = "minSpawnableKeyNumber_";
    inline static const std::string PRE_DEFINED_BOX_INDEX = "preDefinedBoxIndex_";
    inline static const std::string PRE_DEFINED_BOX_DATA = "preDefinedBoxData_";
    inline static const std::string GENERATED_BOX_DATA = "generatedBoxData_";
    inline static const std::string GENERATED_BOX_COUNT_BY_ALGORITHM =
        "generatedBoxCountByAlgorithm_";

    // Same text as LAYER_DEFAULT but a separate constant; editing one leaves the other unchanged.
    inline static const std::string DEFAULT = "Default";
    inline static const std::string SOUNDS_ENABLED = "SoundsEnabled";
    // The stored text has a plural "Vibrations", unlike the constant's name.
    inline static const std::string VIBRATION_ENABLED = "VibrationsEnabled";
    inline static const std::string MUSIC_ENABLED = "MusicEnabled";
};

}  // namespace Kestrune::SaveManager
