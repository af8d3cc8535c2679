#include "presentation/EffectsCatalogue.h"

#include <algorithm>

#include "foundation/ContentFile.h"
#include "platform/Rendering.h"
#include "platform/Scenes.h"
#include "platform/Widgets.h"
#include "presentation/ComboFeedback.h"
#include "presentation/MergeRewardFeedback.h"

namespace {

using Kestrune::Core::ContentNode;
using platform::SceneObject;

// A money pop-up is laid out for "+" and two or three digits; a bold digit is this wide for
// its size.
constexpr float kPopupDigits = 3.5f;
constexpr float kDigitWidth = 0.62f;
// The combo banner's place on its canvas, room for "COMBO x12 +165".
constexpr glm::vec2 kBannerSize{700.0f, 180.0f};

// The kinds the game plays; Unlock is optional, and an opened box without its own BoxPayout
// shows its money with the MergeMoney pop-up.
constexpr ParticleType kPlayedKinds[] = {ParticleType::Merge, ParticleType::Combo,
                                         ParticleType::MergeMoney, ParticleType::DollarUI,
                                         ParticleType::DollarExplode};

// The child is made as a template too, like the root above it, so a whole pop-up is built out of
// templates.
std::shared_ptr<SceneObject> childOf(SceneObject& parent, const std::string& name) {
    std::shared_ptr<SceneObject> child = platform::scenes().createTemplate(name);
    child->setParent(&parent, false);
    return child;
}

// Fields read straight from the node are required; those guarded by has() are optional: endColor,
// endSizeFactor, gravity and spread. A new optional field needs the same guard and a neutral
// fallback.
std::shared_ptr<SceneObject> burstTemplate(const std::string& name, const ContentNode& n) {
    std::shared_ptr<SceneObject> t = platform::scenes().createTemplate(name);
    auto& e = t->addComponent<platform::ParticleEmitter>();
    e.setStartColor(n["startColor"].asColor());
    if (n.has("endColor")) e.setEndColor(n["endColor"].asColor());
    e.setStartLifetime(n["startLifetime"].asFloat(0.05f, 10.0f));
    e.setStartSpeed(n["startSpeed"].asFloat(0.0f, 50.0f));
    e.setStartSize(n["startSize"].asFloat(0.01f, 5.0f));
    // A factor of 1 keeps a particle at its start size for its whole life, so a burst without the
    // field neither grows nor shrinks.
    e.setEndSizeFactor(n.has("endSizeFactor") ? n["endSizeFactor"].asFloat(0.0f, 10.0f) : 1.0f);
    e.setGravity(n.has("gravity") ? n["gravity"].asFloat(-10.0f, 10.0f) : 0.0f);
    e.setBurstCount(n["burstCount"].asInt(1, 500));
    e.setSpread(n.has("spread") ? n["spread"].asFloat(0.0f, 180.0f) : 180.0f);
    e.setDuration(0.0f);
    e.setLooping(false);
    e.setPlayOnAwake(true);
    // An effect is fire-and-forget: it removes itself when its last particle dies.
    e.setDestroyWhenFinished(true);
    return t;
}

// A world-space canvas under the pop-up's root, so the root's own scale animates from the
// small start size to 1 while the canvas maps canvas units to world units.
std::shared_ptr<SceneObject> popupCanvas(SceneObject& root, const ContentNode& n) {
    std::shared_ptr<SceneObject> canvasObj = childOf(root, "Canvas");
    auto& canvas = canvasObj->addComponent<platform::Canvas>();
    canvas.setRenderMode(platform::CanvasRenderMode::WorldSpace);
    canvasObj->addComponent<platform::RectTransform>().setSizeDelta({400.0f, 160.0f});
    // At 0.01 world units per canvas unit, the 400 by 160 canvas covers 4 by 1.6 world units once
    // the root's scale has reached 1. Sizes and positions below the canvas are therefore in canvas
    // units.
    canvasObj->setLocalScale(glm::vec3(n["worldUnitsPerCanvasUnit"].asFloat(0.0005f, 0.1f)));
    return canvasObj;
}

// Both pop-ups use this, so each of their nodes must carry textColor and fontSize. `size` and `at`
// are in canvas units, with `at` placing the label relative to the canvas.
platform::Label& popupLabel(SceneObject& parent, const ContentNode& n, glm::vec2 size,
                            glm::vec2 at) {
    std::shared_ptr<SceneObject> textObj = childOf(parent, "Text");
    auto& rect = textObj->addComponent<platform::RectTransform>();
    rect.setSizeDelta(size);
    textObj->setLocalPosition(glm::vec3(at, 0.0f));
    auto& label = textObj->addComponent<platform::Label>();
    label.setColor(n["textColor"].asColor());
    label.setFontSize(n["fontSize"].asFloat(8.0f, 400.0f));
    label.setBold(true);
    return label;
}

// A dark plate behind a pop-up's text, drawn first, so the text stands out from whatever
// the pop-up rises over: a bright key, the wooden lid or the table.
platform::Image& popupPlate(SceneObject& parent, const ContentNode& n, glm::vec2 size,
                            glm::vec2 at) {
    std::shared_ptr<SceneObject> plateObj = childOf(parent, "Plate");
    plateObj->addComponent<platform::RectTransform>().setSizeDelta(size);
    plateObj->setLocalPosition(glm::vec3(at, 0.0f));
    auto& plate = plateObj->addComponent<platform::Image>("", n["plateColor"].asColor());
    plate.setRaycastTarget(false);
    return plate;
}

std::shared_ptr<SceneObject> moneyPopupTemplate(const ContentNode& n, glm::quat facing,
                                                const std::string& name) {
    std::shared_ptr<SceneObject> root = platform::scenes().createTemplate(name);
    root->setLocalRotation(facing);
    std::shared_ptr<SceneObject> canvas = popupCanvas(*root, n);

    // The coin over the amount ("+15"), on a plate, centred on the pop-up's place: stacked,
    // the pop-up is no wider than its amount, so the pop-ups of neighbouring slots rise side
    // by side without touching even at a size that reads.
    const float iconSize = n["iconSize"].asFloat(8.0f, 400.0f);
    const float fontSize = n["fontSize"].asFloat(8.0f, 400.0f);
    const float textWidth = kPopupDigits * fontSize * kDigitWidth;
    const float textHeight = fontSize * 1.2f;
    const float gap = iconSize * 0.08f;
    const float pad = fontSize * 0.12f;
    const float height = iconSize + gap + textHeight;
    const float top = height * 0.5f;
    popupPlate(*canvas, n, {std::max(iconSize, textWidth) + 2.0f * pad, height + 2.0f * pad},
               {0.0f, 0.0f});
    std::shared_ptr<SceneObject> iconObj = childOf(*canvas, "Icon");
    iconObj->addComponent<platform::RectTransform>().setSizeDelta({iconSize, iconSize});
    iconObj->setLocalPosition({0.0f, top - iconSize * 0.5f, 0.0f});
    auto& icon = iconObj->addComponent<platform::Image>(n["iconSprite"].asSprite(),
                                                        n["iconColor"].asColor());
    icon.setRaycastTarget(false);

    platform::Label& label =
        popupLabel(*canvas, n, {textWidth, textHeight}, {0.0f, top - height + textHeight * 0.5f});
    label.setAlignment(platform::TextAlignment::MiddleCenter);

    auto& fb = root->addComponent<MergeRewardFeedback>();
    fb.moneyImage = icon.ref<platform::Image>();
    fb.moneyText = label.ref<platform::Label>();
    fb.initScale = glm::vec3(n["initScale"].asFloat(0.01f, 5.0f));
    fb.moveUpTime = n["moveUpTime"].asFloat(0.05f, 10.0f);
    fb.scaleUpTime = n["scaleUpTime"].asFloat(0.0f, 10.0f);
    fb.shrinkTime = n["shrinkTime"].asFloat(0.0f, 10.0f);
    fb.shrinkDelay = n["shrinkDelay"].asFloat(0.0f, 10.0f);
    if (n.has("rise")) fb.rise = n["rise"].asFloat(0.0f, 20.0f);
    return root;
}

std::shared_ptr<SceneObject> comboPopupTemplate(const ContentNode& n, glm::quat facing) {
    std::shared_ptr<SceneObject> root = platform::scenes().createTemplate("ComboFeedback");
    root->setLocalRotation(facing);
    std::shared_ptr<SceneObject> canvas = popupCanvas(*root, n);
    // The banner stands above its place, clear of the bonus pop-up that rises from there.
    const float lift = n.has("bannerLift") ? n["bannerLift"].asFloat(0.0f, 2000.0f) : 0.0f;
    popupPlate(*canvas, n, {kBannerSize.x, kBannerSize.y}, {0.0f, lift});
    platform::Label& label = popupLabel(*canvas, n, kBannerSize, {0.0f, lift});
    auto& fb = root->addComponent<ComboFeedback>();
    fb.comboText = label.ref<platform::Label>();
    fb.bannerWidth = kBannerSize.x * canvas->localScale().x;
    fb.bannerHeight = kBannerSize.y * canvas->localScale().y;
    fb.initScale = glm::vec3(n["initScale"].asFloat(0.01f, 5.0f));
    fb.scaleTime = n["scaleTime"].asFloat(0.01f, 10.0f);
    return root;
}

// Takes no facing and makes no canvas, since this image lives in screen space; it needs a canvas
// above it wherever it is shown. The image is square, `size` units a side.
std::shared_ptr<SceneObject> dollarImageTemplate(const ContentNode& n) {
    std::shared_ptr<SceneObject> t = platform::scenes().createTemplate("DollarUI");
    const float size = n["size"].asFloat(8.0f, 400.0f);
    t->addComponent<platform::RectTransform>().setSizeDelta({size, size});
    auto& img = t->addComponent<platform::Image>(n["sprite"].asSprite(), n["color"].asColor());
    img.setRaycastTarget(false);  // a flying coin never catches a tap meant for a button
    return t;
}

}  // namespace

ParticlesConfig EffectsCatalogue::Load(glm::quat popupFacing, const std::string& name) {
    return Read(Kestrune::Core::ContentFile::load(name).root(), popupFacing);
}

ParticlesConfig EffectsCatalogue::Read(const ContentNode& root, glm::quat popupFacing) {
    const ContentNode list = root["particles"];
    ParticlesConfig config;
    for (const ContentNode& entry : list.items()) {
        Particle p;
        const std::string kind = entry["particleType"].asString();
        if (!particleTypeFromName(kind.c_str(), p.particleType))
            entry["particleType"].fail(
                "\"" + kind +
                "\" is not an effect kind (Merge, Unlock, Combo, MergeMoney, DollarUI, "
                "DollarExplode, BoxPayout)");
        p.duration = entry.getSeconds("duration", 0.0f, 60.0f);
        switch (p.particleType) {
            case ParticleType::Merge:
            case ParticleType::Unlock:
            case ParticleType::DollarExplode:
                p.effectTemplate = burstTemplate(
                    std::string(particleTypeName(p.particleType)) + "FX", entry["burst"]);
                break;
            case ParticleType::MergeMoney:
                p.effectTemplate =
                    moneyPopupTemplate(entry["moneyPopup"], popupFacing, "MergeMoneyFeedback");
                break;
            case ParticleType::BoxPayout:
                p.effectTemplate =
                    moneyPopupTemplate(entry["moneyPopup"], popupFacing, "BoxPayoutFeedback");
                break;
            case ParticleType::Combo:
                p.effectTemplate = comboPopupTemplate(entry["comboPopup"], popupFacing);
                break;
            case ParticleType::DollarUI:
                p.effectTemplate = dollarImageTemplate(entry["dollarImage"]);
                break;
        }
        config.particles.push_back(std::move(p));
    }
    for (ParticleType kind : kPlayedKinds)
        if (!config.Find(kind))
            list.fail(std::string("has no entry for the effect kind ") + particleTypeName(kind));
    return config;
}
