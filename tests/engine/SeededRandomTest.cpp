/*
 * Pins down how engine::SeededRandom behaves: equal seeds replay equal draws, an int range leaves
 * out its upper bound, and a float range may reach both ends. The replay test mixes the three
 * kinds of call through one helper, so their order in the stream counts too. The seeds are fixed,
 * so a failure repeats on the next run.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "engine/SeededRandom.h"

namespace {

using engine::SeededRandom;

std::vector<float> draws(SeededRandom& r) {
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(static_cast<float>(r.range(0, 1000)));
        out.push_back(r.range(-5.0f, 5.0f));
        out.push_back(r.value());
    }
    return out;
}

TEST(SeededRandomTest, TheSameSeedReplaysTheSameSequence) {
    SeededRandom a(42), b(42), c(43);
    const auto first = draws(a);
    EXPECT_EQ(first, draws(b));
    EXPECT_NE(first, draws(c));
    a.seed(42);
    EXPECT_EQ(draws(a), first) << "reseeding starts the sequence again";
}

TEST(SeededRandomTest, IntRangesStayInBoundsAndReachEveryValue) {
    SeededRandom r(7);
    struct Case {
        int min, max;
    };
    for (auto [min, max] : std::vector<Case>{
             {0, 4}, {-3, 2}, {10, 11}, {INT_MIN, INT_MIN + 3}, {INT_MAX - 3, INT_MAX}}) {
        // For {-3, 2} the set must end up holding -3, -2, -1, 0 and 1, five values. With 400 draws
        // over at most five values, missing one by chance is negligible.
        std::set<int> seen;
        for (int i = 0; i < 400; ++i) {
            const int v = r.range(min, max);
            ASSERT_GE(v, min);
            ASSERT_LT(v, max);
            seen.insert(v);
        }
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(static_cast<long long>(max) - min))
            << min << ".." << max;
    }
    for (int i = 0; i < 100; ++i) {
        const int v = r.range(INT_MIN, INT_MAX);  // the widest span must not overflow
        EXPECT_LT(v, INT_MAX);
    }
}

TEST(SeededRandomTest, AnEmptyIntRangeGivesItsMinimum) {
    SeededRandom r(1);
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(5, 2), 5);
}

TEST(SeededRandomTest, FloatsStayWithinTheirInclusiveBounds) {
    SeededRandom r(3);
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 5000; ++i) {
        const float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        const float w = r.range(-2.0f, 3.0f);
        ASSERT_GE(w, -2.0f);
        ASSERT_LE(w, 3.0f);
        const float huge = r.range(-3.0e38f, 3.0e38f);  // a span beyond float range
        ASSERT_GE(huge, -3.0e38f);
        ASSERT_LE(huge, 3.0e38f);
    }
    // Of 5000 even draws about 50 fall below 0.01 and about 50 above 0.99, so a generator stuck in
    // part of the range fails here.
    EXPECT_LT(lo, 0.01f);
    EXPECT_GT(hi, 0.99f);
    EXPECT_EQ(r.range(2.0f, 2.0f), 2.0f);
    // Reversed float bounds still give a value between them, while a reversed int range gives its
    // first argument.
    const float swapped = r.range(3.0f, 1.0f);
    EXPECT_GE(swapped, 1.0f);
    EXPECT_LE(swapped, 3.0f);
}

}  // namespace
