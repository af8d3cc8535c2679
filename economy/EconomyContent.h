#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "board/KeyData.h"
#include "economy/BoxLockData.h"
#include "economy/CurrencySO.h"
#include "economy/GeneratedBoxData.h"
#include "economy/RewardType.h"

// The economy's designer data, read from content/keys.json, content/economy.json and
// content/boxes.json. Every value is checked at load; a wrong file throws
// Kestrune::Core::ContentError naming the file and the field.
struct EconomyContent {
    struct RewardKind {
        std::string name;
        RewardType rewardType = RewardType::MoneyStack;
        glm::vec4 color{1.0f};
    };
    struct BoxTemplate {
        std::string name;
        int lockPlaces = 0;
        int rewardPlaces = 0;
        glm::vec4 bodyColor{1.0f};
        glm::vec4 flapColor{1.0f};
    };

    // content/keys.json: the key catalogue, lowest kind first.
    std::vector<KeyDataRef> keys;

    // content/economy.json.
    std::vector<CurrencySystem::CurrencySORef> currencies;
    float getKeyPrice = 15.0f;
    int incMoneyAmount = 0;
    int multiMergeBonusMoneyAmount = 0;
    int defaultUnlockedItemCount = 0;
    int minSpawnableKeyIndex = 0;

    // content/boxes.json.
    std::vector<BoxLockDataRef> locks;  // lock catalogue; a lock data index is a position here
    std::vector<RewardKind> rewards;    // reward catalogue
    std::vector<BoxTemplate> boxTemplates;
    std::vector<GeneratedBoxData> predefinedBoxes;
    int endlessBoxIncreaseAmount = 0;

    // Reads and checks the three files through the platform's assets.
    static EconomyContent Load();
    // The same from parsed JSON (tests); `keys`, `economy`, `boxes` are the files' roots.
    static EconomyContent FromJson(const nlohmann::json& keys, const nlohmann::json& economy,
                                   const nlohmann::json& boxes);
};
