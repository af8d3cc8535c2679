#include "economy/EconomySceneBuilder.h"

#include <algorithm>
#include <cmath>

#include "economy/Box.h"
#include "economy/BoxGenerator.h"
#include "economy/BoxLock.h"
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
constexpr glm::vec3 kBoxGamePoint{0.0f, 0.0f, 7.6f};
constexpr glm::vec3 kBoxSpawnPoint{9.0f, 0.0f, 7.6f};
constexpr glm::vec3 kBoxOutPoint{-9.0f, 0.0f, 7.6f};

// Box geometry: locks sit on the front face (towards the player), up to six per row; the
// rewards wait on top under the lid, which turns back on its hinge at the rear top edge.
constexpr int kLocksPerRow = 6;
constexpr float kLockSpacing = 0.95f;
constexpr float kBoxHeight = 1.6f;
constexpr float kBoxDepth = 2.9f;
constexpr float kLidHeight = 0.6f;
constexpr float kRewardSpacing = 1.2f;
constexpr glm::vec3 kLockSize{0.7f, 0.7f, 0.35f};
constexpr glm::vec3 kRewardSize{0.6f, 0.4f, 0.6f};
// The lock numbers stand on the box's front face; tilted back this far they face the main
// camera above and in front of the board instead of being seen at a slant.
constexpr float kLockTextTilt = 40.0f;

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
    auto body = node(*lock, "LockBody", {0.0f, 0.0f, 0.0f});
    MeshRenderer& renderer =
        mesh(*body, "LockMesh", "lock", glm::vec4(1.0f), {0.0f, 0.0f, 0.0f}, kLockSize);
    auto number = node(*body, "Number", {0.0f, 0.0f, -kLockSize.z * 0.5f - 0.14f});
    number->setLocalEulerAngles({kLockTextTilt, 0.0f, 0.0f});
    WorldText& text = number->addComponent<WorldText>("");
    text.setSize(0.46f);  // fills the padlock's face: legible on a phone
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
    mesh(*reward, "RewardMesh", "reward", kind.color, {0.0f, kRewardSize.y * 0.5f, 0.0f},
         kRewardSize);
    reward->addComponent<BoxReward>().boxRewardData = data;
    data->boxReward = reward;
    return data;
}

std::shared_ptr<SceneObject> buildBoxTemplate(const EconomyContent::BoxTemplate& design) {
    const int columns = std::min(design.lockPlaces, kLocksPerRow);
    const int rows = (design.lockPlaces + kLocksPerRow - 1) / kLocksPerRow;
    const float width =
        std::max(columns * kLockSpacing + 0.6f, design.rewardPlaces * kRewardSpacing + 0.4f);

    std::shared_ptr<SceneObject> box = platform::scenes().createTemplate("Box");
    mesh(*box, "BoxBody", "box", design.bodyColor, {0.0f, kBoxHeight * 0.5f, 0.0f},
         {width, kBoxHeight, kBoxDepth});
    auto hinge = node(*box, "Flap", {0.0f, kBoxHeight, kBoxDepth * 0.5f});
    mesh(*hinge, "Lid", "boxFlap", design.flapColor, {0.0f, kLidHeight * 0.5f, -kBoxDepth * 0.5f},
         {width + 0.1f, kLidHeight, kBoxDepth + 0.05f});

    Box& component = box->addComponent<Box>();
    component.isPreDefinedBox = false;
    component.SetFlap(hinge->ref());
    for (int i = 0; i < design.lockPlaces; ++i) {
        const int row = i / kLocksPerRow;
        const int inRow = std::min(kLocksPerRow, design.lockPlaces - row * kLocksPerRow);
        const int column = i % kLocksPerRow;
        const float x = (column - (inRow - 1) * 0.5f) * kLockSpacing;
        const float y =
            rows == 1 ? kBoxHeight * 0.5f : kBoxHeight * (0.72f - 0.44f * row / (rows - 1.0f));
        auto lockPlace =
            node(*box, "LockPlace_" + std::to_string(i), {x, y, -kBoxDepth * 0.5f - 0.1f});
        component.boxLockSlotList.push_back(lockPlace->ref());
    }
    for (int i = 0; i < design.rewardPlaces; ++i) {
        const float x = (i - (design.rewardPlaces - 1) * 0.5f) * kRewardSpacing;
        auto rewardPlace =
            node(*box, "RewardPlace_" + std::to_string(i), {x, kBoxHeight + 0.05f, 0.0f});
        component.rewardSpawnPointList.push_back(rewardPlace->ref());
    }
    // The tap target (the tutorial switches it on and off).
    auto& collider = box->addComponent<platform::BoxCollider>();
    collider.setCenter({0.0f, (kBoxHeight + kLidHeight) * 0.5f, 0.0f});
    collider.setSize({width, kBoxHeight + kLidHeight, kBoxDepth});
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
