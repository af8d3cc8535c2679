/*
 * Keeps no state of its own: a press still held is released before the policy's end is checked.
 */
#include "frontend/headless/AutoplayDriver.h"

#include "frontend/headless/PlayerInput.h"

bool AutoplayDriver::beforeFrame() {
    if (input_.held()) {
        input_.release();
        return true;
    }
    if (policy_.finished()) return false;
    policy_.beforeFrame(input_);
    return true;
}

bool AutoplayDriver::pressed() const {
    return input_.held();
}
