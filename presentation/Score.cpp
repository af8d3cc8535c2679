/*
 * Keeps a running number and rewrites its label after each change; without a label the number
 * still counts.
 */
#include "presentation/Score.h"

#include <fmt/format.h>

#include "platform/Widgets.h"

int Score::UpdateScore() {
    if (platform::Label* label = scoreText.get()) label->setText(fmt::format("${}", score));
    return score;
}

int Score::IncreaseScore(int amount) {
    score += amount;
    return UpdateScore();
}

int Score::DecreaseScore(int amount) {
    score -= amount;
    return UpdateScore();
}

void Score::start() {
    // Replaces any value set before start.
    score = 0;
    UpdateScore();
}

std::string Score::describe() const {
    return fmt::format("${}", score);
}
