#pragma once

#include "platform/Component.h"

// Empty base of the board's tappable components; only KeySlot builds on it.
class Triggerable : public platform::Component {
  public:
    ~Triggerable() override = 0;

  protected:
    Triggerable() = default;
    Triggerable(const Triggerable&) = default;
};

inline Triggerable::~Triggerable() = default;
