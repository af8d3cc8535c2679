#pragma once

#include <cstdint>
#include <vector>

// Signed distance fields of glyph bitmaps, so one small atlas draws text sharp at any size and
// gives outlines for free. Values are 8-bit: 128 on the outline, higher inside, lower outside,
// `spread` pixels of distance across each half of the range.
class DistanceField {
  public:
    struct Image {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> pixels;  // row-major, top row first
    };

    // The field of a coverage bitmap (0 = empty, 255 = covered), padded by `spread` pixels on
    // every side. Edge pixels use their coverage for sub-pixel accuracy.
    static Image fromCoverage(const std::uint8_t* coverage, int width, int height, int spread);

    // Exact squared Euclidean distance of every pixel to the nearest pixel whose `feature` is
    // true (Felzenszwalb and Huttenlocher's two-pass transform); large where there is none.
    static std::vector<float> squaredDistances(const std::vector<bool>& feature, int width,
                                               int height);
};
