#include "board/BoardSceneBuilder.h"

#include <string>

#include "board/Grid.h"
#include "board/InputManager.h"
#include "board/Key.h"
#include "board/KeySlot.h"
#include "board/KeySlotLock.h"
#include "foundation/Keys.h"
#include "platform/Camera.h"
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

// Key size (the template's body): a bow on the left carries the number, the shaft and bit
// reach to the right.
constexpr glm::vec3 kKeySize{1.1f, 0.25f, 0.55f};
// The number is larger than the bow: on a late board's back row a key is about 20 px deep at
// 540 x 960, and digits of at least 12 px (10 px on a 360 x 640 screen) reach over the bow's rim
// onto the shaft and towards the next key, which the renderer's pull towards the camera keeps
// behind the number.
constexpr float kNumberSize = 0.76f;
constexpr float kNumberCentre = -0.14f;
constexpr float kNumberWidth = 0.84f;
constexpr glm::vec4 kCoinColor{1.f, 0.76f, 0.16f, 1.f};

Ref<SceneObject> child(SceneObject& parent, const std::string& name, glm::vec3 localPosition) {
    Ref<SceneObject> o = platform::scenes().createObject(name);
    o->setParent(&parent, false);
    o->setLocalPosition(localPosition);
    return o;
}

// A visual piece on a child of its own, so its scale never reaches keys parented nearby.
Ref<SceneObject> piece(SceneObject& parent, const std::string& name, const std::string& mesh,
                       glm::vec4 color, glm::vec3 localPosition, glm::vec3 scale) {
    Ref<SceneObject> o = child(parent, name, localPosition);
    o->setLocalScale(scale);
    o->addComponent<MeshRenderer>(mesh, std::vector<Material>{Material{name, color}});
    return o;
}

// World texts lie in their object's XY plane facing -Z; tilted back by the camera's pitch they
// face the camera and read upright.
std::shared_ptr<SceneObject> buildKeyTemplate(float textTilt) {
    auto& scenes = platform::scenes();
    std::shared_ptr<SceneObject> key = scenes.createTemplate("Key");
    auto body = std::make_shared<SceneObject>("Body");
    body->setLocalScale(kKeySize);
    auto& renderer = body->addComponent<MeshRenderer>(
        "key", std::vector<Material>{Material{"keyOutside", glm::vec4(1.f)},
                                     Material{"keyInside", glm::vec4(1.f)}});
    body->setParent(key.get(), false);
    auto number = std::make_shared<SceneObject>("Number");
    number->setLocalPosition({kNumberCentre, kKeySize.y * 0.5f + 0.02f, 0.f});
    number->setLocalEulerAngles({textTilt, 0.f, 0.f});
    auto& text = number->addComponent<WorldText>("");
    text.setSize(kNumberSize);
    text.setMaxWidth(kNumberWidth);
    text.setBold(true);
    number->setParent(key.get(), false);
    Key& k = key->addComponent<Key>();
    k._meshRenderer = renderer.ref<MeshRenderer>();
    k.frontFaceText = text.ref<WorldText>();
    return key;
}

Ref<KeySlotLock> buildLock(SceneObject& slotObject, KeySlot& slot, int index,
                           const BoardSlotContent& design, const BoardContent& content,
                           float length) {
    const BoardLook& look = content.look;
    Ref<SceneObject> lockObject = child(slotObject, "KeySlotLock_" + std::to_string(index),
                                        {0.f, 0.f, (length - content.blankSpacing) * 0.5f});
    // Larger than the slot's own collider on every side, so a tap over a locked slot hits the lock.
    auto& collider = lockObject->addComponent<platform::BoxCollider>();
    collider.setCenter({0.f, 0.6f, 0.f});
    collider.setSize({1.7f, 1.4f, length + 0.4f});
    Ref<SceneObject> image = piece(*lockObject, "LockImage", "slotLock", look.lockColor,
                                   {0.f, 0.55f, 0.f}, {1.6f, 0.15f, length - 0.05f});
    // The price with its coin before it, centred across the cover and nearer the player than
    // its middle, where a pointer showing the lock stands with its tag above it.
    Ref<SceneObject> priceObject = child(*lockObject, "Price", {0.22f, 0.7f, -1.3f});
    priceObject->setLocalEulerAngles({content.camera.pitch, 0.f, 0.f});
    auto& price = priceObject->addComponent<WorldText>("");
    price.setColor(look.priceColor);
    price.setSize(0.7f);
    price.setMaxWidth(1.05f);
    price.setBold(true);
    Ref<SceneObject> coin = piece(*priceObject, "PriceCoin", "cylinder", kCoinColor,
                                  {-0.78f, 0.f, 0.f}, {0.42f, 0.07f, 0.42f});
    coin->setLocalEulerAngles({90.f, 0.f, 0.f});
    auto& lock = lockObject->addComponent<KeySlotLock>();
    lock.keySlot = slot.ref<KeySlot>();
    lock.unlockPrice = design.unlockPrice;
    lock.lockImage = image;
    lock.priceText = price.ref<WorldText>();
    // Hidden until the grid finds the slot locked at its start.
    lockObject->setActive(false);
    return lock.ref<KeySlotLock>();
}

Ref<KeySlot> buildSlot(SceneObject& board, int index, const BoardSlotContent& design,
                       const BoardContent& content) {
    const BoardLook& look = content.look;
    const float spacing = content.blankSpacing;
    const float length =
        spacing * BoardContent::kBlanksPerSlot;  // blank 0 at z 0, the last at length - spacing
    const float middle = (length - spacing) * 0.5f;

    Ref<SceneObject> slotObject = child(board, "KeySlot_" + std::to_string(index),
                                        {design.position.x, 0.f, design.position.y});
    auto& collider = slotObject->addComponent<platform::BoxCollider>();
    collider.setCenter({0.f, 0.4f, middle});
    collider.setSize({1.5f, 0.8f, length + 0.1f});

    // A little shorter than the row pitch, so the rows of slots stand apart on the table.
    piece(*slotObject, "Tray", "slot", look.slotColor, {0.f, -0.08f, middle},
          {1.2f, 0.1f, length - 0.1f});
    auto& slot = slotObject->addComponent<KeySlot>();
    for (int b = 0; b < BoardContent::kBlanksPerSlot; ++b) {
        // A blank holds nothing but its key: occupancy is read from its children.
        Ref<SceneObject> blank =
            child(*slotObject, "Blank_" + std::to_string(b), {0.f, kKeySize.y * 0.5f, spacing * b});
        blank->addComponent<MeshRenderer>(
            "blank", std::vector<Material>{Material{"blank", look.blankColor}});
        slot.keyBlanks.push_back(blank);
    }
    // The completed mark: a tick just in front of the slot, a glowing frame round the whole
    // tray and a green wash over its floor that leaves the keys (green ones too) readable.
    Ref<SceneObject> completed = child(*slotObject, "CompletedCircle", {0.f, 0.f, 0.f});
    piece(*completed, "Tick", "completedCircle", look.completedColor, {0.f, 0.02f, -0.52f},
          {0.56f, 0.05f, 0.56f});
    piece(*completed, "Glow", "cube", look.completedColor, {0.f, -0.1f, middle},
          {1.44f, 0.08f, length + 0.1f});
    piece(*completed, "GlowWash", "cube", glm::vec4(glm::vec3(look.completedColor), 0.3f),
          {0.f, -0.005f, middle}, {1.2f, 0.02f, length - 0.1f});
    completed->setActive(false);
    slot.completedCircle = completed;
    // The merge's money rises from just above the two new keys at the slot's foot.
    slot.feedBackSpawnTr = child(*slotObject, "FeedbackSpawn", {0.f, 2.0f, spacing * 0.5f});
    slot.isUnlocked = design.unlocked;
    slot.lockObject = buildLock(*slotObject, slot, index, design, content, length);
    return slot.ref<KeySlot>();
}

}  // namespace

BoardSceneParts buildBoard(const BoardContent& content) {
    auto& scenes = platform::scenes();
    BoardSceneParts parts;

    Ref<SceneObject> cameraObject = scenes.createObject("Main Camera");
    cameraObject->setTag(Kestrune::SaveManager::Keys::TAG_MAIN_CAMERA);
    cameraObject->setPosition(content.camera.position);
    cameraObject->setEulerAngles({content.camera.pitch, 0.f, 0.f});
    auto& camera = cameraObject->addComponent<platform::Camera>();
    camera.setFieldOfView(content.camera.fieldOfView);
    camera.setNearClipPlane(0.3f);
    camera.setFarClipPlane(200.f);
    camera.setBackgroundColor(content.look.groundColor * 0.8f + glm::vec4(0.f, 0.f, 0.f, 0.2f));
    parts.camera = camera.ref<platform::Camera>();

    Ref<SceneObject> light = scenes.createObject("Directional Light");
    light->addComponent<platform::Light>();

    parts.ground = scenes.createObject("Ground");
    parts.ground->setPosition({0.f, -0.6f, 0.f});
    parts.ground->setLocalScale({14.f, 1.f, 26.f});
    parts.ground->addComponent<MeshRenderer>(
        "ground", std::vector<Material>{Material{"ground", content.look.groundColor}});

    // Built inactive and switched on once every designer value is in place, so the slots and the
    // grid come up complete even when this runs outside a scene build.
    parts.board = scenes.createObject("Board");
    parts.board->setActive(false);
    for (size_t i = 0; i < content.slots.size(); ++i)
        parts.slots.push_back(
            buildSlot(*parts.board, static_cast<int>(i), content.slots[i], content));

    Ref<SceneObject> gridObject = scenes.createObject("Grid");
    gridObject->setActive(false);
    auto& grid = gridObject->addComponent<Grid>();
    grid.allKeySlotList = parts.slots;
    grid.keySlotDataList = content.FreshRecords();
    parts.grid = grid.ref<Grid>();

    Ref<SceneObject> inputObject = scenes.createObject("InputManager");
    parts.inputManager = inputObject->addComponent<InputManager>().ref<InputManager>();

    parts.keyTemplate = buildKeyTemplate(content.camera.pitch);
    parts.board->setActive(true);
    gridObject->setActive(true);
    return parts;
}
