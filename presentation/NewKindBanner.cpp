#include "presentation/NewKindBanner.h"

#include <algorithm>
#include <glm/glm.hpp>
#include <memory>

#include "economy/EconomyCues.h"
#include "economy/KeyGenerator.h"
#include "platform/Camera.h"
#include "platform/Rendering.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/Tweens.h"
#include "platform/Widgets.h"
#include "presentation/ComboFeedback.h"
#include "presentation/SFXManager.h"
#include "presentation/ScreenAnchoredPlace.h"

using platform::Ref;
using platform::SceneObject;

namespace {

// Without a place on the screen, the banner stands this far before the camera, in the middle.
constexpr float kDistance = 10.0f;
// Its plate in canvas units, and world units per canvas unit.
constexpr glm::vec2 kPlate{900.0f, 150.0f};
constexpr float kCanvasScale = 0.01f;
// Over the combo banner's strip it stands this much taller than the strip's own banner fill:
// the strip's band between the balances and the box holds it at every portrait shape. It is
// never wider than the strip (a landscape screen's strip is narrow).
constexpr float kTallerThanTheCombo = 1.25f;
constexpr float kBelowTheStripsMiddle = 0.08f;
constexpr glm::vec4 kPlateColor{0.106f, 0.078f, 0.063f, 0.93f};
constexpr glm::vec4 kTitleColor{1.0f, 0.878f, 0.4f, 1.0f};
constexpr glm::vec4 kNumberColor{1.0f, 1.0f, 1.0f, 1.0f};
// The key lies as the board's keys lie, on the plate's left end, in front of it.
constexpr glm::vec3 kKeySize{1.1f, 0.25f, 0.55f};
constexpr float kKeyScale = 1.0f;
constexpr glm::vec3 kKeyPlace{-3.6f, -0.05f, -0.4f};

// Parts are built on a detached copy and the whole banner is then copied into the scene, so each
// widget comes up already of its world-space canvas.
std::shared_ptr<SceneObject> child(SceneObject& parent, const char* name, glm::vec3 at) {
    std::shared_ptr<SceneObject> o = platform::scenes().createTemplate(name);
    o->setParent(&parent, false);
    o->setLocalPosition(at);
    return o;
}

platform::Label& label(SceneObject& canvas, const char* name, std::string text, float fontSize,
                       glm::vec4 color, glm::vec2 size, glm::vec2 at) {
    std::shared_ptr<SceneObject> o = child(canvas, name, glm::vec3(at, 0.0f));
    o->addComponent<platform::RectTransform>().setSizeDelta(size);
    auto& l = o->addComponent<platform::Label>();
    l.setText(std::move(text));
    l.setFontSize(fontSize);
    l.setColor(color);
    l.setBold(true);
    l.setAlignment(platform::TextAlignment::MiddleCenter);
    l.setRaycastTarget(false);
    return l;
}

}  // namespace

void NewKindBanner::onEnable() {
    EconomyCues::OnNewKind.add({this, &NewKindBanner::KindUnlocked});
}

void NewKindBanner::onDisable() {
    EconomyCues::OnNewKind.remove({this, &NewKindBanner::KindUnlocked});
}

void NewKindBanner::start() {
    // Kinds a tutorial left unfinished unlocked never had their banner (it waits for the
    // tutorial's end); the saved unlocked count says which they are.
    const KeyGenerator* keys = KeyGenerator::Existing();
    if (!keys || !HeldBack()) return;
    const int last =
        std::min(keys->unlockedKeyNumber, static_cast<int>(keys->allKeyDataList.size()));
    for (int kind = keys->GetDefaultUnlockedItemCount(); kind < last; ++kind)
        if (kind >= 0) waiting.push_back(keys->allKeyDataList[static_cast<size_t>(kind)]);
}

void NewKindBanner::KindUnlocked(const KeyDataRef& kind) {
    if (kind) waiting.push_back(kind);
}

bool NewKindBanner::HeldBack() const {
    // The combo's banner shows in the same strip: one after the other.
    if (!platform::scenes().findObjectsOfType<ComboFeedback>().empty()) return true;
    return tutorialShowsPointers && tutorialShowsPointers();
}

void NewKindBanner::update() {
    if (showing && !banner) showing.reset();  // gone: shrunk away, or removed with the scene
    if (showing || waiting.empty() || HeldBack()) return;
    KeyDataRef next = waiting.front();
    waiting.pop_front();
    Show(next);
}

void NewKindBanner::Show(const KeyDataRef& kind) {
    SFXManager::PlayAction("KindUnlocked");
    const platform::Camera* camera = platform::Camera::main();
    if (!camera) return;  // nothing to show it on; the fanfare was its moment
    showing = kind;
    platform::Scenes& scenes = platform::scenes();
    const SceneObject& eye = camera->object();
    std::shared_ptr<SceneObject> look = scenes.createTemplate("NewKindBanner");
    // Over the combo banner's strip, where it covers neither the board nor the box, when the
    // screen has one; in the middle of the view otherwise.
    glm::vec3 at = eye.position() + eye.forward() * kDistance;
    float fit = 1.0f;
    if (SceneObject* strip = scenes.findObject("ComboFeedbackSpawn"))
        if (auto* place = strip->getComponent<ScreenAnchoredPlace>()) {
            place->Follow();
            // A little below the strip's middle: the balances stand right above the strip.
            const float stripHeight = place->ScaleFor(1.0f) / place->fill;
            at = strip->position() - eye.up() * (stripHeight * kBelowTheStripsMiddle);
            fit = std::min(place->ScaleFor(kPlate.y * kCanvasScale) * kTallerThanTheCombo,
                           place->ScaleForWidth(kPlate.x * kCanvasScale));
        }

    std::shared_ptr<SceneObject> canvasObj = child(*look, "Canvas", glm::vec3(0.0f));
    canvasObj->addComponent<platform::Canvas>().setRenderMode(
        platform::CanvasRenderMode::WorldSpace);
    canvasObj->addComponent<platform::RectTransform>().setSizeDelta(kPlate);
    canvasObj->setLocalScale(glm::vec3(kCanvasScale * fit));
    std::shared_ptr<SceneObject> plateObj = child(*canvasObj, "Plate", glm::vec3(0.0f));
    plateObj->addComponent<platform::RectTransform>().setSizeDelta(kPlate);
    plateObj->addComponent<platform::Image>("", kPlateColor).setRaycastTarget(false);
    // One line: the key, NEW KEY, its number.
    label(*canvasObj, "Title", "NEW KEY", 96.0f, kTitleColor, {540.0f, 120.0f}, {-20.0f, 0.0f});
    label(*canvasObj, "Number", std::to_string(kind->keyNumber), 112.0f, kNumberColor,
          {180.0f, 140.0f}, {345.0f, 0.0f});

    // The key as the board shows it, lying flat with its bow and teeth in its own colours: the
    // banner faces the camera, so the key is turned back by the camera's own turn.
    std::shared_ptr<SceneObject> key = child(*look, "Key", kKeyPlace * fit);
    key->setLocalRotation(glm::inverse(eye.rotation()));
    key->setLocalScale(kKeySize * kKeyScale * fit);
    key->addComponent<platform::MeshRenderer>(
        kind->meshName,
        std::vector<platform::Material>{kind->keyOutsideMaterial, kind->keyInsideMaterial});

    banner = scenes.instantiate(*look, at, eye.rotation(), nullptr);
    if (!banner) return;
    SceneObject& root = *banner;
    platform::Tweens& tw = platform::tweens();
    root.setLocalScale(glm::vec3(0.2f));
    // No overshoot: at its full size it fills its band.
    tw.scale(root, glm::vec3(1.0f), kGrowTime).setEase(platform::Ease::OutCubic);
    Ref<SceneObject> self = banner;
    tw.scale(root, glm::vec3(0.0f), kShrinkTime)
        .setDelay(kGrowTime + kStayTime)
        .setEase(platform::Ease::InCubic)
        .onComplete([self] {
            if (SceneObject* o = self.get()) platform::scenes().destroy(*o);
        });
}

int NewKindBanner::ShowingKeyNumber() const {
    return showing && banner ? showing->keyNumber : 0;
}

std::string NewKindBanner::describe() const {
    return showing ? "showing key " + std::to_string(showing->keyNumber)
                   : std::to_string(waiting.size()) + " waiting";
}
