/*
 * Turns the level panels' content file into plain look structs, checking the values on the way.
 * Load opens the file and Read walks its root, with the local helpers text, panel and transition
 * each reading one kind of node; anchors, positions, sizes and buttons go through PanelsContent so
 * that both files obey the same limits. A value out of bounds ends the read with an error on its
 * node, so a caller gets either a whole result or none. TransitionLook::ApplyTo later copies the
 * transition values onto a live component.
 */
#include "flow/LevelPanelsContent.h"

#include <array>

#include "foundation/ContentFile.h"
#include "ui/UIObjectTransition.h"

namespace {

using Kestrune::Core::ContentNode;
using platform::Ease;

// Upper limit for the turn-on delay and for both transition durations.
constexpr float kMaxSeconds = 30.0f;

struct EaseName {
    const char* name;
    Ease ease;
};
// The array size has to equal the number of rows. A larger count would add rows with a null name,
// which EaseByName cannot compare with a string.
constexpr std::array<EaseName, 31> kEases{{
    {"Linear", Ease::Linear},
    {"InSine", Ease::InSine},
    {"OutSine", Ease::OutSine},
    {"InOutSine", Ease::InOutSine},
    {"InQuad", Ease::InQuad},
    {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad},
    {"InCubic", Ease::InCubic},
    {"OutCubic", Ease::OutCubic},
    {"InOutCubic", Ease::InOutCubic},
    {"InQuart", Ease::InQuart},
    {"OutQuart", Ease::OutQuart},
    {"InOutQuart", Ease::InOutQuart},
    {"InQuint", Ease::InQuint},
    {"OutQuint", Ease::OutQuint},
    {"InOutQuint", Ease::InOutQuint},
    {"InExpo", Ease::InExpo},
    {"OutExpo", Ease::OutExpo},
    {"InOutExpo", Ease::InOutExpo},
    {"InCirc", Ease::InCirc},
    {"OutCirc", Ease::OutCirc},
    {"InOutCirc", Ease::InOutCirc},
    {"InElastic", Ease::InElastic},
    {"OutElastic", Ease::OutElastic},
    {"InOutElastic", Ease::InOutElastic},
    {"InBack", Ease::InBack},
    {"OutBack", Ease::OutBack},
    {"InOutBack", Ease::InOutBack},
    {"InBounce", Ease::InBounce},
    {"OutBounce", Ease::OutBounce},
    {"InOutBounce", Ease::InOutBounce},
}};

// The match is exact, case included, so "scale" is refused. The function has no return after fail,
// as fail throws.
TransitionType transitionType(const ContentNode& n) {
    const std::string s = n.asString();
    if (s == "Scale") return TransitionType::Scale;
    if (s == "Fade") return TransitionType::Fade;
    if (s == "Slide") return TransitionType::Slide;
    n.fail("must be Scale, Fade or Slide");
}

SlideDirection slideDirection(const ContentNode& n) {
    const std::string s = n.asString();
    if (s == "Up") return SlideDirection::Up;
    if (s == "Down") return SlideDirection::Down;
    if (s == "Right") return SlideDirection::Right;
    if (s == "Left") return SlideDirection::Left;
    if (s == "Custom") return SlideDirection::Custom;
    n.fail("must be Up, Down, Right, Left or Custom");
}

// The anchor falls back to the centre and the text to an empty string. The other fields are read
// without a presence check, so the struct's own defaults for them do not stand in here.
LevelPanelsContent::TextLook text(const ContentNode& n) {
    LevelPanelsContent::TextLook t;
    t.anchor = n.has("anchor") ? PanelsContent::ReadAnchor(n["anchor"]) : glm::vec2(0.5f);
    t.position = PanelsContent::ReadPosition(n["position"]);
    t.size = PanelsContent::ReadSize(n["size"]);
    t.text = n.getString("text", "");
    t.color = n["color"].asColor();
    t.fontSize = n["fontSize"].asFloat(4.0f, 400.0f);
    return t;
}

LevelPanelsContent::TransitionLook transition(const ContentNode& n) {
    LevelPanelsContent::TransitionLook t;
    // A field newly read below has to be added to this list as well, or content that uses it is
    // turned down here.
    n.onlyFields({"turnOnAtStart", "turnOnDelayTime", "animEase", "customAnimCurve",
                  "turnOnTransition", "turnOnScaleValue", "slideInFrom", "turnOnFadeValue",
                  "turnOnDuration", "turnOffTransition", "slideOutTo", "turnOffDuration"});
    // The struct's own value is passed as the fallback, so the default is written down in one
    // place, the header.
    t.turnOnAtStart = n.getBool("turnOnAtStart", t.turnOnAtStart);
    if (n.has("turnOnDelayTime"))
        t.turnOnDelayTime = n["turnOnDelayTime"].asFloat(0.0f, kMaxSeconds);
    if (n.has("animEase")) {
        // EaseByName gives nullopt for an unknown name. Since this runs only when the field is
        // there, a misspelt ease is an error, while a field left out simply leaves animEase empty.
        t.animEase = LevelPanelsContent::EaseByName(n["animEase"].asString());
        if (!t.animEase) n["animEase"].fail("is not an ease name (Linear, OutBack, InOutQuad ...)");
    }
    if (n.has("customAnimCurve")) {
        // Starting below 0 lets the first point sit at progress 0. Each later point must lie
        // strictly beyond the one before: 0, 0.5, 1 passes, while 0, 0.5, 0.5 fails at the third
        // point.
        float last = -1.0f;
        for (const ContentNode& point : n["customAnimCurve"].items()) {
            // Eased progress may overshoot (a bounce, a spring) but stays near 0..1.
            const glm::vec2 p = point.asVec2(-1.0f, 2.0f);
            // asVec2 holds both numbers to the same -1..2 range, which is meant for the eased
            // value, so progress needs this narrower check of its own.
            if (p.x < 0.0f || p.x > 1.0f || p.x <= last)
                point.fail("points must run through progress 0..1 in rising order");
            last = p.x;
            t.customAnimCurve.emplace_back(p.x, p.y);
        }
        // A list that is present but empty fails here too. An empty customAnimCurve in the result
        // therefore means the field was left out, and ApplyTo relies on that.
        if (t.customAnimCurve.size() < 2) n["customAnimCurve"].fail("needs at least two points");
    }
    if (n.has("turnOnTransition")) t.turnOnTransition = transitionType(n["turnOnTransition"]);
    if (n.has("turnOnScaleValue")) t.turnOnScaleValue = n["turnOnScaleValue"].asFloat(0.0f, 10.0f);
    if (n.has("slideInFrom")) t.slideInFrom = slideDirection(n["slideInFrom"]);
    if (n.has("turnOnFadeValue")) t.turnOnFadeValue = n["turnOnFadeValue"].asFloat(0.0f, 1.0f);
    if (n.has("turnOnDuration")) t.turnOnDuration = n["turnOnDuration"].asFloat(0.0f, kMaxSeconds);
    if (n.has("turnOffTransition")) t.turnOffTransition = transitionType(n["turnOffTransition"]);
    if (n.has("slideOutTo")) t.slideOutTo = slideDirection(n["slideOutTo"]);
    if (n.has("turnOffDuration"))
        t.turnOffDuration = n["turnOffDuration"].asFloat(0.0f, kMaxSeconds);
    return t;
}

LevelPanelsContent::PanelLook panel(const ContentNode& n) {
    LevelPanelsContent::PanelLook p;
    p.anchor = n.has("anchor") ? PanelsContent::ReadAnchor(n["anchor"]) : glm::vec2(0.5f);
    p.position = PanelsContent::ReadPosition(n["position"]);
    p.size = PanelsContent::ReadSize(n["size"]);
    p.color = n["color"].asColor();
    p.title = text(n["title"]);
    // Without a transition node the panel keeps a default TransitionLook, which is the same result
    // as a node with no fields.
    if (n.has("transition")) p.transition = transition(n["transition"]);
    return p;
}

}  // namespace

// Runs through the table from the top and compares whole names, so "outback" does not find
// OutBack.
std::optional<platform::Ease> LevelPanelsContent::EaseByName(const std::string& name) {
    for (const EaseName& e : kEases)
        if (name == e.name) return e.ease;
    return std::nullopt;
}

// Overwrites these fields on the component whether or not the file named them. A field left out
// arrives as the TransitionLook default, so the defaults in that struct must match the component's
// own.
void LevelPanelsContent::TransitionLook::ApplyTo(UIObjectTransition& t) const {
    t.turnOnAtStart = turnOnAtStart;
    t.turnOnDelayTime = turnOnDelayTime;
    t.animEase = animEase;
    // The content has no separate switch for the curve: having points is what turns it on.
    t.useCustomAnimCurve = !customAnimCurve.empty();
    t.customAnimCurve = customAnimCurve;
    t.turnOnTransition = turnOnTransition;
    t.turnOnScaleValue = turnOnScaleValue;
    t.slideInFrom = slideInFrom;
    t.turnOnFadeValue = turnOnFadeValue;
    t.turnOnDuration = turnOnDuration;
    t.turnOffTransition = turnOffTransition;
    t.slideOutTo = slideOutTo;
    t.turnOffDuration = turnOffDuration;
}

LevelPanelsContent LevelPanelsContent::Load(const std::string& name) {
    const Kestrune::Core::ContentFile file = Kestrune::Core::ContentFile::load(name);
    return Read(file.root());
}

LevelPanelsContent LevelPanelsContent::Read(const ContentNode& root) {
    LevelPanelsContent c;
    c.levelText = text(root["levelText"]);
    const ContentNode win = root["winPanel"];
    // The same node is read twice: panel takes the fields common to all panels, then the button is
    // taken from beside them. The lost panel below works the same way.
    c.winPanel = panel(win);
    c.winNextLevelButton = PanelsContent::ReadButton(win["nextLevelButton"]);
    const ContentNode lost = root["lostPanel"];
    c.lostPanel = panel(lost);
    c.lostLevelText = text(lost["levelText"]);
    c.lostReloadLevelButton = PanelsContent::ReadButton(lost["reloadLevelButton"]);
    c.lostNextLevelButton = PanelsContent::ReadButton(lost["nextLevelButton"]);
    c.gesturePanel = panel(root["gesturePanel"]);
    return c;
}
