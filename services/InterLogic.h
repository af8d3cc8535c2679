#pragma once

namespace Kestrune::Ads {

// Whether the interstitial handler reports synthetic levels on its own period.
enum class InterLogic : int { ManualTrigger = 0, IncrementalLoop = 1 };

}  // namespace Kestrune::Ads
