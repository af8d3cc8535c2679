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

bool AutoplayDriver::tap(const Frame& frame, const MayStep& mayStepAgain) {
    if (!beforeFrame()) return false;
    frame();
    if (!input_.held()) return true;
    beforeFrame();  // the release
    if (!mayStepAgain || mayStepAgain()) frame();
    return true;
}

void AutoplayDriver::play(long long looks, const Frame& frame) {
    for (long long look = 0; look < looks && tap(frame); ++look) {
    }
}
