#include "economy/EconomySceneBuilder.h"

#include <algorithm>
#include <cmath>

#include "economy/Box.h"
#include "economy/BoxGenerator.h"
#include "economy/BoxLock.h"
#include "economy/BoxLockLayout.h"
#include "economy/BoxLook.h"
#include "economy/BoxReward.h"
#include "economy/CurrencyManager.h"
#include "economy/CurrencySaveManager.h"
#include "economy/KeyGenerator.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"

using platform::Material;
using platform::MeshRenderer;
using platform::Ref;
using platform::SceneObject;
using platform::WorldText;

namespace {

// World layout: the box rests beyond the board (top of the screen), slides in from the right
// and out to the left; dealt keys appear below the board (bottom of the screen).
constexpr glm::vec3 kKeySpawnPoint{0.0f, 0.6f, -9.5f};
// The box stands on the table, as near the board as it can, so that even a tall box with its
// lid open stays below the money bar.
constexpr glm::vec3 kBoxGamePoint{0.0f, -0.55f, 7.5f};
constexpr glm::vec3 kBoxSpawnPoint{9.0f, -0.55f, 7.5f};
constexpr glm::vec3 kBoxOutPoint{-9.0f, -0.55f, 7.5f};

// Box geometry: locks sit on the front face (towards the player) in centred rows (see
// BoxLockLayout); the rewards wait on top under the lid, which turns back on its hinge at the
// rear top edge. The box is shallow so that the open lid stays clear of the money bar.
constexpr float kBoxDepth = 1.4f;
constexpr float kLidHeight = 0.65f;
constexpr float kRewardSpacing = 1.35f;
constexpr glm::vec3 kRewardSize{0.95f, 0.6f, 0.8f};
// The lock numbers stand on the padlock's body; tilted back this far they face the main camera
// above and in front of the board instead of being seen at a slant.
constexpr float kLockTextTilt = 40.0f;
constexpr float kLockLean = 20.0f;
// The money on the lid faces the camera, as the numbers on the keys do.
constexpr float kLidTextTilt = 58.0f;

std::shared_ptr<SceneObject> node(SceneObject& parent, const std::string& name,
                                  glm::vec3 localPosition) {
    auto o = std::make_shared<SceneObject>(name);
    o->setParent(&parent, false);
    o->setLocalPosition(localPosition);
    return o;
}

MeshRenderer& mesh(SceneObject& parent, const std::string& name, const std::string& meshName,
                   glm::vec4 color, glm::vec3 localPosition, glm::vec3 scale) {
    auto o = node(parent, name, localPosition);
    o->setLocalScale(scale);
    return o->addComponent<MeshRenderer>(meshName, std::vector<Material>{Material{name, color}});
}

Ref<SceneObject> place(const std::string& name, glm::vec3 position) {
    Ref<SceneObject> o = platform::scenes().createObject(name);
    o->setPosition(position);
    return o;
}

// A manager whose creation step needs its designer values: the object stays inactive while
// they are set, so the step runs (at once, or after the scene build) with everything in place.
template <class T, class Fill>
Ref<T> manager(const std::string& name, Fill fill) {
    Ref<SceneObject> o = platform::scenes().createObject(name);
    o->setActive(false);
    T& component = o->addComponent<T>();
    fill(component);
    o->setActive(true);
    return component.template ref<T>();
}

std::shared_ptr<SceneObject> buildLockTemplate() {
    std::shared_ptr<SceneObject> lock = platform::scenes().createTemplate("BoxLock");
    // The padlock leans back towards the camera, so its number is seen nearly face on.
    auto body = node(*lock, "LockBody", {0.0f, 0.0f, 0.0f});
    body->setLocalEulerAngles({kLockLean, 0.0f, 0.0f});
    const glm::vec3 size = BoxLockLayout::kLockSize;
    MeshRenderer& renderer =
        mesh(*body, "LockMesh", "lock", glm::vec4(1.0f), {0.0f, 0.0f, 0.0f}, size);
    // On the middle of the padlock's body, which hangs below the lock's centre.
    auto number = node(*body, "Number", {0.0f, -0.02f * size.y, -size.z * 0.5f - 0.04f});
    number->setLocalEulerAngles({kLockTextTilt - kLockLean, 0.0f, 0.0f});
    WorldText& text = number->addComponent<WorldText>("");
    text.setSize(0.8f);  // fills the padlock's body: legible on a phone
    text.setMaxWidth(size.x * 0.84f);
    text.setBold(true);
    auto keyPlace = node(*lock, "KeyPlace", {0.0f, 0.0f, -0.4f});
    BoxLock& component = lock->addComponent<BoxLock>();
    component.keyTransform = keyPlace->ref();
    component.SetParts(body->ref(), renderer.ref<MeshRenderer>(), text.ref<WorldText>());
    return lock;
}

BoxRewardDataRef buildReward(const EconomyContent::RewardKind& kind) {
    auto data = std::make_shared<BoxRewardData>();
    data->name = kind.name;
    data->rewardType = kind.rewardType;
    std::shared_ptr<SceneObject> reward = platform::scenes().createTemplate("Reward_" + kind.name);
    // Each kind has a shape of its own: a bundle of notes, a gold bar, a gem.
    mesh(*reward, "RewardMesh", "reward" + kind.name, kind.color,
         {0.0f, kRewardSize.y * 0.5f, 0.0f}, kRewardSize);
    reward->addComponent<BoxReward>().boxRewardData = data;
    data->boxReward = reward;
    return data;
}

std::shared_ptr<SceneObject> buildBoxTemplate(const EconomyContent::BoxTemplate& design) {
    const glm::vec2 front = BoxLockLayout::FrontFor(design.lockPlaces);
    const float width = std::max(front.x, design.rewardPlaces * kRewardSpacing + 0.4f);
    const float height = front.y;

    std::shared_ptr<SceneObject> box = platform::scenes().createTemplate("Box");
    mesh(*box, "BoxBody", "box", design.bodyColor, {0.0f, height * 0.5f, 0.0f},
         {width, height, kBoxDepth});
    auto hinge = node(*box, "Flap", {0.0f, height, kBoxDepth * 0.5f});
    mesh(*hinge, "Lid", "boxFlap", design.flapColor, {0.0f, kLidHeight * 0.5f, -kBoxDepth * 0.5f},
         {width + 0.1f, kLidHeight, kBoxDepth + 0.05f});
    // The money the box pays, printed on the lid.
    auto money = node(*hinge, "Money", {0.0f, kLidHeight + 0.05f, -kBoxDepth * 0.5f});
    money->setLocalEulerAngles({kLidTextTilt, 0.0f, 0.0f});
    WorldText& moneyText = money->addComponent<WorldText>("");
    moneyText.setSize(0.9f);
    moneyText.setBold(true);
    // Dark brown, as if burnt into the wood: gold on the wooden lid read at under 3:1.
    moneyText.setColor({0.2f, 0.125f, 0.047f, 1.0f});
    auto coin = node(*money, "Coin", {-1.15f, 0.05f, -0.3f});
    coin->setLocalEulerAngles({-90.0f, 0.0f, 0.0f});
    coin->setLocalScale({0.62f, 0.08f, 0.62f});
    coin->addComponent<MeshRenderer>(
        "cylinder", std::vector<Material>{Material{"Coin", {1.0f, 0.76f, 0.16f, 1.0f}}});

    Box& component = box->addComponent<Box>();
    component.isPreDefinedBox = false;
    component.SetFlap(hinge->ref());
    // The places as a full box fills them; the box's look re-centres the ones it uses.
    const std::vector<glm::vec2> places = BoxLockLayout::Places(design.lockPlaces, height);
    for (int i = 0; i < design.lockPlaces; ++i) {
        auto lockPlace = node(*box, "LockPlace_" + std::to_string(i),
                              {places[static_cast<size_t>(i)].x, places[static_cast<size_t>(i)].y,
                               -kBoxDepth * 0.5f - 0.3f});
        component.boxLockSlotList.push_back(lockPlace->ref());
    }
    for (int i = 0; i < design.rewardPlaces; ++i) {
        const float x = (i - (design.rewardPlaces - 1) * 0.5f) * kRewardSpacing;
        auto rewardPlace =
            node(*box, "RewardPlace_" + std::to_string(i), {x, height + 0.02f, 0.0f});
        component.rewardSpawnPointList.push_back(rewardPlace->ref());
    }
    box->addComponent<BoxLook>().moneyText = moneyText.ref<WorldText>();
    // The tap target (the tutorial switches it on and off).
    auto& collider = box->addComponent<platform::BoxCollider>();
    collider.setCenter({0.0f, (height + kLidHeight) * 0.5f, 0.0f});
    collider.setSize({width, height + kLidHeight, kBoxDepth});
    return box;
}

}  // namespace

EconomySceneParts buildEconomy(const EconomyContent& content,
                               std::shared_ptr<SceneObject> keyTemplate) {
    using namespace CurrencySystem;
    EconomySceneParts parts;

    Ref<SceneObject> saves = platform::scenes().createObject("CurrencySaveManager");
    parts.currencySaveManager =
        saves->addComponent<CurrencySaveManager>().ref<CurrencySaveManager>();
    parts.currencyManager = manager<CurrencyManager>(
        "CurrencyManager", [&](CurrencyManager& m) { m.CurrencySOList = content.currencies; });

    parts.keySpawnPoint = place("KeySpawnPoint", kKeySpawnPoint);
    parts.keyGenerator = manager<KeyGenerator>("KeyGenerator", [&](KeyGenerator& g) {
        g.allKeyDataList = content.keys;
        g.SetEmptyKeyGo(std::move(keyTemplate));
        g.SetKeySpawnTransform(parts.keySpawnPoint);
        g.SetDefaultUnlockedItemCount(content.defaultUnlockedItemCount);
        g.minSpawnableKeyIndex = content.minSpawnableKeyIndex;
        g.incMoneyAmount = content.incMoneyAmount;
        g.multiMergeBonusMoneyAmount = content.multiMergeBonusMoneyAmount;
        g.getKeyPrice = content.getKeyPrice;
    });

    parts.boxGamePoint = place("BoxGamePlace", kBoxGamePoint);
    parts.boxSpawnPoint = place("BoxSpawnPlace", kBoxSpawnPoint);
    parts.boxOutPoint = place("BoxOutPlace", kBoxOutPoint);
    parts.boxGenerator = manager<BoxGenerator>("BoxGenerator", [&](BoxGenerator& g) {
        g.preDefinedBoxList = content.predefinedBoxes;
        for (const EconomyContent::BoxTemplate& t : content.boxTemplates)
            g.boxTypeList.push_back(buildBoxTemplate(t));
        g.allBoxLockDataList = content.locks;
        for (const EconomyContent::RewardKind& r : content.rewards)
            g.allBoxRewardDataList.push_back(buildReward(r));
        g.endlessBoxIncreaseAmount = content.endlessBoxIncreaseAmount;
        g.boxOutTr = parts.boxOutPoint;
        g.SetBoxPlaces(parts.boxSpawnPoint, parts.boxGamePoint);
        g.SetDefaultBoxLock(buildLockTemplate());
    });
    return parts;
}
