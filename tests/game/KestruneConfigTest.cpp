#include <gtest/gtest.h>

#include <optional>

#include "flow/KestruneConfig.h"

namespace {

using platform::ScreenOrientation;

// The configured values are looked up one by one: a cast would turn portrait (1) into upside
// down, since the platform counts from portrait = 0.
TEST(KestruneConfig, OrientationValuesMapOneByOne) {
    const std::pair<int, std::optional<ScreenOrientation>> cases[] = {
        {0, std::nullopt},
        {1, ScreenOrientation::Portrait},
        {2, ScreenOrientation::PortraitUpsideDown},
        {3, ScreenOrientation::LandscapeLeft},
        {4, ScreenOrientation::LandscapeRight},
        {5, ScreenOrientation::AutoRotation},
        {6, std::nullopt},
        {-1, std::nullopt},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(KestruneConfig::ToPlatformOrientation(value), expected) << value;
}

}  // namespace
