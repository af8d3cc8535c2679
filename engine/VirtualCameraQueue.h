#pragma once

#include "platform/CameraRig.h"

namespace engine {

// The virtual camera that should be live: among enabled virtual cameras on active objects, the
// highest priority; among equal priorities, the one enabled most recently. nullptr when none.
platform::VirtualCamera* highestPriorityVirtualCamera();

}  // namespace engine
