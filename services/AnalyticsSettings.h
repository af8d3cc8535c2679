#pragma once

namespace Kestrune::Analytics {

// The designer's analytics settings ("analytics.json"), checked like every other designer file:
// the analytics service reads its own size from the file when the game starts, and a wrong value
// there stops the start (ContentError naming the file, the field and the value) instead of
// quietly keeping another size. Without the file the service keeps its default size.
struct AnalyticsSettings {
    static void Check();
};

}  // namespace Kestrune::Analytics
