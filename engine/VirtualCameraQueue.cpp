/*
 * Picks the camera in a single pass over the registry, keeping the best found so far.
 */
#include "engine/VirtualCameraQueue.h"

#include "engine/ComponentRegistry.h"

namespace engine {

platform::VirtualCamera* highestPriorityVirtualCamera() {
    platform::VirtualCamera* best = nullptr;
    ComponentRegistry<platform::VirtualCamera>::instance().forEachQuick(
        [&](platform::VirtualCamera& v) {
            if (!v.isActiveAndEnabled()) return;
            // With priorities 10, 20 and 20, the 20 with the larger activation stamp wins.
            if (!best || v.priority() > best->priority() ||
                (v.priority() == best->priority() && v.activationStamp() > best->activationStamp()))
                best = &v;
        });
    return best;
}

}  // namespace engine
