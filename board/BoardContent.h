#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "model/KeySlotData.h"

namespace Kestrune::Core {
class ContentNode;
}

// One slot of the designed board, in board order.
struct BoardSlotContent {
    glm::vec2 position{0.f};  // x and z of blank 0 on the ground
    bool unlocked = false;
    std::vector<int> keys;  // the fresh board: key indices, bottom first (open slots only)
    int unlockPrice = 0;    // soft currency; locked slots only
};

// The look of the board pieces.
struct BoardLook {
    glm::vec4 slotColor{0.22f, 0.25f, 0.33f, 1.f};
    glm::vec4 blankColor{0.3f, 0.34f, 0.44f, 1.f};
    glm::vec4 lockColor{0.55f, 0.58f, 0.66f,
                        0.6f};  // alpha below 1: only the first locked slot is opaque
    glm::vec4 priceColor{1.f, 0.86f, 0.3f, 1.f};
    glm::vec4 completedColor{0.35f, 0.95f, 0.45f, 1.f};
    glm::vec4 groundColor{0.13f, 0.15f, 0.2f, 1.f};
};

// The main camera's placement.
struct BoardCamera {
    glm::vec3 position{0.f, 18.5f, -12.f};
    float pitch = 58.f;        // degrees down from the horizon
    float fieldOfView = 53.f;  // vertical, degrees
};

// content/board.json: the slot layout, the fresh board, the lock prices and the camera.
struct BoardContent {
    static constexpr int kBlanksPerSlot = 10;  // a completed slot holds exactly ten keys

    float blankSpacing = 0.6f;  // along +Z
    std::vector<BoardSlotContent> slots;
    BoardLook look;
    BoardCamera camera;

    // The designed records of a fresh game, one per slot, in board order.
    std::vector<KeySlotData> FreshRecords() const;

    // Reads content/<name>.json. keyKindCount > 0 also checks the fresh board's key indices
    // against the key catalogue. A wrong file throws Kestrune::Core::ContentError naming the
    // file and field.
    static BoardContent Load(int keyKindCount = 0, const std::string& name = "board");
    static BoardContent Read(const Kestrune::Core::ContentNode& root, int keyKindCount);
};
