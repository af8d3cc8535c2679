/*
 * On awake, both classes hand their scene object to the platform's scene service.
 */
#include "foundation/DontDestroyOnLoad.h"

#include "platform/Scenes.h"

namespace Kestrune::Core {

void DontDestroyOnLoad::awake() {
    platform::scenes().dontDestroyOnLoad(object());
}

}  // namespace Kestrune::Core

void DontDestroyOnLoad::awake() {
    platform::scenes().dontDestroyOnLoad(object());
}
