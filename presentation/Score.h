#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class Label;
}

// A plain counter shown as "$" and the number on a label. Not saved, no bounds.
class Score : public platform::Cloneable<Score> {
  public:
    int score = 0;
    platform::Ref<platform::Label> scoreText;

    int UpdateScore();
    int IncreaseScore(int amount);
    int DecreaseScore(int amount);

    void start() override;
    std::string describe() const override;
};
