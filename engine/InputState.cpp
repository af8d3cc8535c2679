/*
 * Queues pointer, key and text input as it arrives and turns it into one frame's state in
 * snapshot(). The feeding methods only append to the pending lists, so queries keep their answers
 * until the next snapshot. That call replaces the per-frame flags and lists, while the held states
 * and the pointer position carry over.
 */
#include "engine/InputState.h"

#include <algorithm>

namespace engine {

using platform::KeyCode;

void InputState::pressPointer(glm::vec2 position) {
    pendingPointer_.push_back({PointerEvent::Kind::Press, position});
    // Follows the events as they are fed, ahead of pointerHeld_, which changes only in snapshot().
    pointerHeldLatest_ = true;
}

void InputState::releasePointer(glm::vec2 position) {
    pendingPointer_.push_back({PointerEvent::Kind::Release, position});
    pointerHeldLatest_ = false;
}

void InputState::movePointer(glm::vec2 position) {
    pendingPointer_.push_back({PointerEvent::Kind::Move, position});
}

void InputState::pressKey(KeyCode code) {
    pendingKeys_.push_back({code, KeyChange::Kind::Tap});
}
void InputState::holdKey(KeyCode code) {
    pendingKeys_.push_back({code, KeyChange::Kind::Hold});
}
void InputState::releaseKey(KeyCode code) {
    pendingKeys_.push_back({code, KeyChange::Kind::Release});
}
void InputState::typeText(const std::string& text) {
    pendingText_ += text;
}

void InputState::releaseAll() {
    // Asks the fed state, so a press still waiting in the queue also gets its release.
    if (pointerHeldLatest_) releasePointer(pointerPosition_);
    // Starts at 1 because snapshot() ignores code 0.
    for (int i = 1; i < kKeyCount; ++i)
        if (held_[i]) releaseKey(static_cast<KeyCode>(i));
}

void InputState::snapshot() {
    // Pointer.
    pointerDown_ = pointerUp_ = false;
    framePointer_ = std::move(pendingPointer_);
    // A moved-from vector has unspecified contents, so it is emptied explicitly before new events
    // are queued.
    pendingPointer_.clear();
    for (const auto& e : framePointer_) {
        pointerPosition_ = e.position;
        switch (e.kind) {
            case PointerEvent::Kind::Press:
                // Only a real change raises a flag, so a second press while held is no new "down".
                // Press and release in one batch set both pointerDown_ and pointerUp_ and leave
                // pointerHeld_ false.
                if (!pointerHeld_) {
                    pointerHeld_ = true;
                    pointerDown_ = true;
                }
                break;
            case PointerEvent::Kind::Release:
                if (pointerHeld_) {
                    pointerHeld_ = false;
                    pointerUp_ = true;
                }
                break;
            case PointerEvent::Kind::Move:
                break;
        }
    }

    // Keys: last frame's taps come up first, then this frame's changes in order.
    down_.fill(false);
    up_.fill(false);
    keyEvents_.clear();
    // This has to run before the new changes. A key tapped in two successive frames then comes up
    // and goes down again in the second, with both flags set; in the other order the second tap
    // would find it still held and be lost.
    for (KeyCode code : tappedLastFrame_) {
        const int i = static_cast<int>(code);
        // A release may already have let the key go; then it does not come up a second time.
        if (held_[i]) {
            held_[i] = false;
            up_[i] = true;
        }
    }
    tappedLastFrame_.clear();
    auto changes = std::move(pendingKeys_);
    pendingKeys_.clear();
    for (const auto& ch : changes) {
        const int i = static_cast<int>(ch.code);
        // The code is an array index below, so anything outside 1 to kKeyCount - 1 is dropped.
        if (i <= 0 || i >= kKeyCount) continue;
        switch (ch.kind) {
            case KeyChange::Kind::Tap:
            case KeyChange::Kind::Hold:
                // Repeated holds of a key that is down add no further key event.
                if (!held_[i]) {
                    held_[i] = true;
                    down_[i] = true;
                    keyEvents_.push_back({ch.code});
                }
                // Noted even if the key was already held, so a tap also ends an earlier hold in
                // the next frame. The search keeps each key in the list once.
                if (ch.kind == KeyChange::Kind::Tap &&
                    std::find(tappedLastFrame_.begin(), tappedLastFrame_.end(), ch.code) ==
                        tappedLastFrame_.end())
                    tappedLastFrame_.push_back(ch.code);
                break;
            case KeyChange::Kind::Release:
                if (held_[i]) {
                    held_[i] = false;
                    up_[i] = true;
                }
                break;
        }
    }

    frameText_ = std::move(pendingText_);
    pendingText_.clear();
}

}  // namespace engine
