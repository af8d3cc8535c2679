/*
 * Computes the front a number of locks needs and spreads lock centres over it in balanced, centred
 * rows.
 */
#include "economy/BoxLockLayout.h"

#include <algorithm>

// Zero places still give a front for one lock; twelve give 7.62 by 2.72.
glm::vec2 BoxLockLayout::FrontFor(int places) {
    const int columns = std::clamp(places, 1, kPerRow);
    const int rows = std::max(1, Rows(places));
    return {columns * kSpacing + 2.0f * kMargin,
            (rows - 1) * kRowSpacing + kBelow + kAbove + 2.0f * kMargin};
}

std::vector<glm::vec2> BoxLockLayout::Places(int count, float height) {
    std::vector<glm::vec2> out;
    const int rows = Rows(count);
    if (rows == 0) return out;
    // The block of rows sits in the middle of the front.
    const float block = (rows - 1) * kRowSpacing;
    // Locks reach further above their centre than below, so the centres shift down by 0.09.
    const float top = height * 0.5f + block * 0.5f + (kBelow - kAbove) * 0.5f;
    int left = count;
    for (int r = 0; r < rows; ++r) {
        // Rounds up the share of the rows left: thirteen locks give 15 / 3 = 5, then 9 / 2 = 4,
        // then 4.
        const int inRow = (left + (rows - r) - 1) / (rows - r);  // the earlier rows take the extra
        for (int c = 0; c < inRow; ++c)
            out.push_back({(c - (inRow - 1) * 0.5f) * kSpacing, top - r * kRowSpacing});
        left -= inRow;
    }
    return out;
}
