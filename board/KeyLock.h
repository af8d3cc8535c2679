#pragma once

#include "platform/Component.h"

namespace platform {
class SceneObject;
}

// Base of a place beside the board that takes one key of a fed run (a box's lock). The key flies
// into it; once the key has settled the place plays what follows, the key being its own then.
class KeyLock : public platform::Component {
  public:
    ~KeyLock() override = 0;

    // Where an arriving key sits (it becomes its child).
    virtual platform::SceneObject& KeyPlace() = 0;
    // A key has settled here: how many places of the same feed target were filled in a row,
    // counting this one (the feed's sound rises with it).
    virtual int KeyFed() = 0;
    // After the key's cue: the place opens; the last key of a feed also opens a target whose
    // places are all filled.
    virtual void KeySettled(bool isLast) = 0;

  protected:
    KeyLock() = default;
    KeyLock(const KeyLock&) = default;
};

inline KeyLock::~KeyLock() = default;
