/*
 * Checks the pointer on each update and deactivates its object on a press.
 */
#include "presentation/SetActiveFalseOnGlobalMouseClick.h"

#include "platform/Input.h"
#include "platform/SceneObject.h"

void SetActiveFalseOnGlobalMouseClick::update() {
    if (platform::input().pointerDown()) object().setActive(false);
}
