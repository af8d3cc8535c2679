/*
 * Turns a glyph's 8-bit coverage into a signed distance field. The bitmap is padded, split at half
 * coverage into inside and outside pixels, and squaredDistances measures how far each pixel lies
 * from either set. Columns go through transform1d first and rows second, the rows starting from
 * what the columns left in the grid. The two results are then joined into one signed value per
 * pixel and scaled to a byte.
 */
#include "frontend/window/DistanceField.h"

#include <algorithm>
#include <cmath>

namespace {

// Finite on purpose: two infinite samples would subtract to NaN in transform1d, while two of these
// give 0.
constexpr float kFar = 1e20f;

// One-dimensional transform of a sampled function (the lower envelope of parabolas).
void transform1d(const float* f, int n, float* d, int* v, float* z) {
    int k = 0;
    v[0] = 0;
    z[0] = -kFar;
    z[1] = kFar;
    for (int q = 1; q < n; ++q) {
        // s is where the parabola rooted at q crosses the one at v[k]. With f zero at 0 and 3, s =
        // (9 - 0) / 6 = 1.5, so sample 3 takes over from there.
        float s = ((f[q] + q * q) - (f[v[k]] + v[k] * v[k])) / (2.0f * q - 2.0f * v[k]);
        // A crossing at or before z[k] means parabola k is nowhere the lowest, so it is dropped.
        // Samples lie between 0 and about kFar, so s stays above z[0] = -kFar and k cannot fall
        // below 0.
        while (s <= z[k]) {
            --k;
            s = ((f[q] + q * q) - (f[v[k]] + v[k] * v[k])) / (2.0f * q - 2.0f * v[k]);
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = kFar;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < q) ++k;
        const float dq = static_cast<float>(q - v[k]);
        d[q] = dq * dq + f[v[k]];
    }
}

}  // namespace

std::vector<float> DistanceField::squaredDistances(const std::vector<bool>& feature, int width,
                                                   int height) {
    std::vector<float> grid(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < grid.size(); ++i) grid[i] = feature[i] ? 0.0f : kFar;
    const int n = std::max(width, height);
    std::vector<float> f(n), d(n), z(n + 1);
    std::vector<int> v(n);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) f[y] = grid[static_cast<size_t>(y) * width + x];
        transform1d(f.data(), height, d.data(), v.data(), z.data());
        for (int y = 0; y < height; ++y) grid[static_cast<size_t>(y) * width + x] = d[y];
    }
    // Adds the horizontal part to the vertical one: a feature 3 across and 4 down gives 16 from
    // the columns, then 16 + 9 = 25.
    for (int y = 0; y < height; ++y) {
        float* row = grid.data() + static_cast<size_t>(y) * width;
        std::copy(row, row + width, f.begin());
        transform1d(f.data(), width, d.data(), v.data(), z.data());
        std::copy(d.begin(), d.begin() + width, row);
    }
    return grid;
}

DistanceField::Image DistanceField::fromCoverage(const std::uint8_t* coverage, int width,
                                                 int height, int spread) {
    Image out;
    out.width = width + 2 * spread;
    out.height = height + 2 * spread;
    const size_t count = static_cast<size_t>(out.width) * out.height;
    std::vector<float> cover(count, 0.0f);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            cover[static_cast<size_t>(y + spread) * out.width + x + spread] =
                coverage[y * width + x] / 255.0f;

    std::vector<bool> inside(count), outside(count);
    for (size_t i = 0; i < count; ++i) {
        inside[i] = cover[i] >= 0.5f;
        outside[i] = !inside[i];
    }
    const std::vector<float> toInside = squaredDistances(inside, out.width, out.height);
    const std::vector<float> toOutside = squaredDistances(outside, out.width, out.height);
    out.pixels.resize(count);
    for (size_t i = 0; i < count; ++i) {
        // Distance from pixel centre to the outline: half a pixel short of the nearest pixel on the
        // other side, refined by the coverage of pixels that straddle the outline.
        float d;
        if (inside[i])
            d = std::sqrt(toOutside[i]) - 0.5f;
        else
            d = -(std::sqrt(toInside[i]) - 0.5f);
        if (cover[i] > 0.0f && cover[i] < 1.0f && std::fabs(d) <= 1.0f) d = cover[i] - 0.5f;
        // With a spread of 4, half a pixel inside gives 128 + 0.5 * 31.75 = 143.875, stored as
        // 143.
        const float value = 128.0f + d * (127.0f / static_cast<float>(spread));
        out.pixels[i] = static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f));
    }
    return out;
}
