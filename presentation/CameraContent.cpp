/*
 * Reads the camera settings from content and refuses values that are out of range or contradict
 * each other. Load opens the file and Read walks its root section by section, using the helpers
 * for blend styles, offsets and slider ranges. Checks that compare two fields run once both are
 * read.
 */
#include "presentation/CameraContent.h"

#include "foundation/ContentFile.h"
#include "platform/CameraRig.h"

using Kestrune::Core::ContentNode;

namespace {

// Matches the exact style name, case included. An unknown name ends in fail, which throws, so
// nothing is returned after the loop.
platform::BlendStyle blendStyleOf(const ContentNode& node) {
    using platform::BlendStyle;
    const std::string name = node.asString();
    // Custom needs a curve of code, so content names the other seven.
    for (BlendStyle style :
         {BlendStyle::Cut, BlendStyle::EaseInOut, BlendStyle::EaseIn, BlendStyle::EaseOut,
          BlendStyle::HardIn, BlendStyle::HardOut, BlendStyle::Linear})
        if (name == platform::blendStyleName(style)) return style;
    node.fail("unknown blend style '" + name +
              "' (Cut, EaseInOut, EaseIn, EaseOut, HardIn, HardOut or Linear)");
}

// A camera offset from its target stays within the scene.
glm::vec3 offsetOf(const ContentNode& node) {
    return node.asVec3(-Kestrune::Core::kSceneExtent, Kestrune::Core::kSceneExtent);
}

// Every component of `low` is at most the same component of `high`.
void checkRange(const ContentNode& node, glm::vec3 low, glm::vec3 high) {
    // Equal bounds pass. A low of (0, 5, 0) against a high of (10, 4, 10) fails at the second
    // component, as 5 > 4.
    for (int i = 0; i < 3; ++i)
        if (low[i] > high[i]) node.fail("each minimum must be at most its maximum");
}

}  // namespace

// Every member is assigned here, so the defaults in the struct do not stand in for fields left out
// of the file.
CameraContent CameraContent::Read(const ContentNode& root) {
    CameraContent c;
    c.gameViewId = root["gameView"]["id"].asString();
    const ContentNode top = root["topView"];
    c.topView.id = top["id"].asString();
    c.topView.followOffset = offsetOf(top["followOffset"]);
    c.topView.lookAtOffset = offsetOf(top["lookAtOffset"]);
    c.topView.fieldOfView = top["fieldOfView"].asFloat(5.0f, 120.0f);
    // Views are told apart by id, so the two must differ.
    if (c.topView.id == c.gameViewId) top["id"].fail("the top view needs an id of its own");
    c.blendStyle = blendStyleOf(root["blend"]["style"]);
    c.blendTime = root["blend"]["time"].asFloat(0.0f, 30.0f);
    const ContentNode shake = root["shake"];
    c.shake.time = shake["time"].asFloat(0.0f, 30.0f);
    c.shake.power = shake["power"].asFloat(0.0f, 10.0f);
    c.shake.frequency = shake["frequency"].asFloat(0.0f, 100.0f);
    c.shake.fadeOut = shake["fadeOut"].asBool();
    c.shake.fadeOutTime = shake["fadeOutTime"].asFloat(0.0f, 30.0f);
    c.shake.noiseProfile = shake["noiseProfile"].asString();
    if (!platform::CameraNoise::isProfile(c.shake.noiseProfile))
        shake["noiseProfile"].fail("\"" + c.shake.noiseProfile +
                                   "\" is not a noise profile (Shake, Handheld, Gentle)");
    // CameraFraming divides by 1 - 2 * margin: at 0.2 that is 0.6, so a margin in this range keeps
    // the divisor well above zero.
    c.framingMargin = root["framingMargin"].asFloat(0.0f, 0.2f);
    const ContentNode sliders = root["panelSliders"];
    c.followOffsetMin = offsetOf(sliders["followOffsetMin"]);
    c.followOffsetMax = offsetOf(sliders["followOffsetMax"]);
    c.lookAtOffsetMin = offsetOf(sliders["lookAtOffsetMin"]);
    c.lookAtOffsetMax = offsetOf(sliders["lookAtOffsetMax"]);
    // Compares whole vectors, so a failure is reported on panelSliders rather than on one of its
    // fields.
    checkRange(sliders, c.followOffsetMin, c.followOffsetMax);
    checkRange(sliders, c.lookAtOffsetMin, c.lookAtOffsetMax);
    return c;
}

CameraContent CameraContent::Load(const std::string& name) {
    // The named local keeps the file alive while Read walks its nodes.
    const Kestrune::Core::ContentFile file = Kestrune::Core::ContentFile::load(name);
    return Read(file.root());
}
