#pragma once

#include <glm/glm.hpp>
#include <vector>

// Where a box's locks stand on its front face: centred rows of at most six, the rows as even
// as the count allows (seven locks are four over three), rows far enough apart that no two
// padlocks (shackle included) touch. Positions are the lock centres, x across the box from its
// middle, y up from its floor.
struct BoxLockLayout {
    static constexpr int kPerRow = 6;
    // A padlock's size in the scene and how far it reaches below and above its centre (the
    // body hangs below, the shackle stands above).
    static constexpr glm::vec3 kLockSize{1.1f, 1.0f, 0.45f};
    static constexpr float kBelow = 0.5f, kAbove = 0.68f;
    static constexpr float kSpacing = 1.22f;     // centre to centre along a row
    static constexpr float kRowSpacing = 1.24f;  // centre to centre between rows
    static constexpr float kMargin = 0.15f;      // round the locks, to the box's edges

    static int Rows(int count) { return count <= 0 ? 0 : (count + kPerRow - 1) / kPerRow; }
    // The box's front that `places` locks need: width and height.
    static glm::vec2 FrontFor(int places);
    // The centres of `count` locks on a front of height `height`.
    static std::vector<glm::vec2> Places(int count, float height);
};
