/*
 * Range-checks the size limit in the optional analytics.json and stores nothing from it.
 */
#include "services/AnalyticsSettings.h"

#include <filesystem>

#include "foundation/ContentFile.h"
#include "platform/Analytics.h"
#include "platform/Assets.h"

namespace Kestrune::Analytics {

void AnalyticsSettings::Check() {
    if (!std::filesystem::exists(platform::assets().contentDir() / "analytics.json")) return;
    const Kestrune::Core::ContentFile file = Kestrune::Core::ContentFile::load("analytics");
    const Kestrune::Core::ContentNode root = file.root();
    // The field may be left out. When present, asInt is called for its bounds check alone, so its
    // result is dropped.
    if (root.has("maxFileBytes"))
        root["maxFileBytes"].asInt(platform::Analytics::kLeastMaxFileBytes,
                                   platform::Analytics::kMostMaxFileBytes);
}

}  // namespace Kestrune::Analytics
