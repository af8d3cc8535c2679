#pragma once

#include <string>
#include <vector>

// The tutorial's words (content/tutorial.json): one short caption per step, said in a panel
// above the board, and a closing line shown for a while once the tutorial is over. Designer
// data, so the texts can be changed and translated without building the game.
struct TutorialContent {
    static constexpr int kStepCount = 13;
    // Two lines of the caption panel at its font.
    static constexpr std::size_t kMaxCaptionBytes = 84;

    std::vector<std::string> steps;  // steps[n - 1] is step n's caption
    std::string closing;
    float closingSeconds = 5.0f;

    // The caption of step n (1 to kStepCount); empty for any other step.
    const std::string& Caption(int step) const;

    // Reads content/<name>.json; a wrong file (a step missing, an empty or overlong text)
    // throws Kestrune::Core::ContentError naming the file and field.
    static TutorialContent Load(const std::string& name = "tutorial");
};
