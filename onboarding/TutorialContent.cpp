/*
 * Loads the tutorial's texts and hands them out by step number. Load passes each step text and the
 * closing line through the same check, so both obey one length limit.
 */
#include "onboarding/TutorialContent.h"

#include "foundation/ContentFile.h"

namespace {

std::string caption(const Kestrune::Core::ContentNode& node) {
    std::string text = node.asString();
    if (text.empty()) node.fail("must say something");
    // The size is in bytes, not characters: 84 pass and 85 fail, and a non-ASCII letter in UTF-8
    // uses up several.
    if (text.size() > TutorialContent::kMaxCaptionBytes)
        node.fail("is longer than the caption panel holds (" +
                  std::to_string(TutorialContent::kMaxCaptionBytes) + " bytes)");
    return text;
}

}  // namespace

const std::string& TutorialContent::Caption(int step) const {
    // Static, because the caller gets a reference that must outlive this call.
    static const std::string kNone;
    // Tested against the loaded list, so an object that was never loaded also answers with the
    // empty text.
    if (step < 1 || step > static_cast<int>(steps.size())) return kNone;
    return steps[static_cast<std::size_t>(step - 1)];
}

TutorialContent TutorialContent::Load(const std::string& name) {
    const Kestrune::Core::ContentFile file = Kestrune::Core::ContentFile::load(name);
    const Kestrune::Core::ContentNode root = file.root();
    TutorialContent c;
    const Kestrune::Core::ContentNode steps = root["steps"];
    if (steps.size() != static_cast<std::size_t>(kStepCount))
        steps.fail("must hold " + std::to_string(kStepCount) + " captions, one per step");
    for (const Kestrune::Core::ContentNode& step : steps.items()) c.steps.push_back(caption(step));
    c.closing = caption(root["closing"]);
    c.closingSeconds = root.getSeconds("closingSeconds", c.closingSeconds, 60.0f);
    return c;
}
