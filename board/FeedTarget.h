#pragma once

#include "platform/Component.h"

// Base of the object beside the board that a lifted run can be sent to with a tap (the standing
// box): the input manager knows it by this, not by what it is.
class FeedTarget : public platform::Component {
  public:
    ~FeedTarget() override = 0;

  protected:
    FeedTarget() = default;
    FeedTarget(const FeedTarget&) = default;
};

inline FeedTarget::~FeedTarget() = default;
