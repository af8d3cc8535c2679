#include "onboarding/OnboardingManager.h"

#include <algorithm>

#include "board/Grid.h"
#include "board/KeySlot.h"
#include "board/KeySlotLock.h"
#include "economy/Box.h"
#include "economy/BoxGenerator.h"
#include "foundation/Keys.h"
#include "model/GameSave.h"
#include "onboarding/BaseState.h"
#include "onboarding/OnboardingStateMachine.h"
#include "onboarding/TutorialPanelView.h"
#include "platform/Adverts.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/SaveStore.h"
#include "platform/SceneObject.h"
#include "platform/Screen.h"
#include "platform/Tweens.h"
#include "platform/Widgets.h"
#include "presentation/NewKindBanner.h"
#include "presentation/SFXManager.h"
#include "ui/GamePanelView.h"
#include "ui/ViewManager.h"

namespace {

constexpr int kLastNumberedStep = 13;
// Until step 11 the box must not take the keys the steps need.
constexpr int kLastStepWithoutBox = 10;
// How far a press's ray looks for the pointed object (the board's own reach).
constexpr float kPressReach = 400.0f;

// Where a tap lands on a world object: the centre of its tap collider (its position when it
// has none), the same point a player's finger aims at.
glm::vec3 tapCentre(const platform::SceneObject& object) {
    if (const auto* c = object.getComponent<platform::BoxCollider>()) return c->worldCenter();
    return object.position();
}

void setPosition(platform::SceneObject& object, glm::vec3 p) {
    // FollowTargets() comes here every frame, so a pointer that has not moved is not written
    // again.
    if (object.position() != p) object.setPosition(p);
}

// The screen rectangle (pixels from the bottom-left) a collider's box covers, and the screen
// point of its middle.
struct ScreenBox {
    glm::vec2 min{0.0f}, max{0.0f};
    glm::vec3 middle{0.0f};
};
ScreenBox screenBox(const platform::Camera& camera, const platform::BoxCollider& collider,
                    glm::vec3 shift) {
    glm::vec3 centre;
    glm::vec3 edges[3];
    collider.worldBox(centre, edges);
    centre += shift;
    ScreenBox b;
    b.middle = camera.worldToScreenPoint(centre);
    b.min = b.max = glm::vec2(b.middle);
    for (int i = 0; i < 8; ++i) {
        glm::vec3 corner = centre;
        for (int axis = 0; axis < 3; ++axis)
            corner += edges[axis] * (((i >> axis) & 1) ? 0.5f : -0.5f);
        const glm::vec2 p(camera.worldToScreenPoint(corner));
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

// The point a pointer's tip stands on: `wanted` when a tap there still meets the collider (so
// the tag beside it leaves the middle, where labels and payouts are, in sight), the middle
// otherwise.
glm::vec3 tipOn(const platform::Camera& camera, const platform::BoxCollider& collider,
                const ScreenBox& box, glm::vec2 wanted, bool check) {
    if (check && !collider.intersect(camera.screenPointToRay(wanted), 1000.0f)) return box.middle;
    return {wanted.x, wanted.y, box.middle.z};
}

// A button's point for its pointer: low in the button, under its caption and price.
glm::vec3 buttonTip(const platform::SceneObject& button) {
    const auto* rect = button.getComponent<platform::RectTransform>();
    if (!rect) return button.position();
    glm::vec3 c[4];
    rect->worldCorners(c);
    const glm::vec3 lo = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
    const glm::vec3 hi = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
    return {(lo.x + hi.x) * 0.5f, lo.y + (hi.y - lo.y) * 0.05f, button.position().z};
}

}  // namespace

glm::vec2 OnboardingManager::Away(PointerSide side) {
    switch (side) {
        case PointerSide::Left:
            return {-1.0f, 0.0f};
        case PointerSide::Above:
            return {0.0f, 1.0f};
        case PointerSide::Below:
            break;
    }
    return {0.0f, -1.0f};
}

const char* OnboardingManager::SideName(PointerSide side) {
    switch (side) {
        case PointerSide::Left:
            return "Left";
        case PointerSide::Above:
            return "Above";
        case PointerSide::Below:
            break;
    }
    return "Below";
}

void OnboardingManager::TurnPointer(platform::SceneObject* pointer, PointerSide side) {
    if (!pointer) return;
    for (PointerSide s : {PointerSide::Below, PointerSide::Above, PointerSide::Left})
        if (platform::SceneObject* look = pointer->findChild(SideName(s)))
            if (look->activeSelf() != (s == side)) look->setActive(s == side);
}

void OnboardingManager::SetCaption(platform::Ref<platform::SceneObject> panel,
                                   platform::Ref<platform::Label> text, TutorialContent content) {
    captionPanel = std::move(panel);
    captionText = std::move(text);
    words = std::move(content);
}

OnboardingManager::OnboardingManager() = default;
OnboardingManager::~OnboardingManager() = default;

KeySlot* OnboardingManager::PointedSlot() const {
    return pointedSlot.get();
}

void OnboardingManager::SetPointers(platform::Ref<platform::SceneObject> slotPointer,
                                    platform::Ref<platform::SceneObject> getKeyPointer,
                                    platform::Ref<platform::SceneObject> mergePointer,
                                    platform::Ref<platform::SceneObject> boxPointer) {
    tutorialObj = std::move(slotPointer);
    getKeyTutorialObj = std::move(getKeyPointer);
    mergeTutorialObj = std::move(mergePointer);
    boxTutorialObj = std::move(boxPointer);
}

// ---- lifecycle ----

void OnboardingManager::awake() {
    // The game panel leaves its buttons to the tutorial while this manager's tutorial runs.
    GamePanelView::tutorialHoldsButtons = [self = ref<OnboardingManager>()] {
        return self && !self->isOnboardCompleted;
    };
    // A new kind's banner would cover the pointers: it waits for the tutorial's end.
    NewKindBanner::tutorialShowsPointers = [self = ref<OnboardingManager>()] {
        return self && !self->isOnboardCompleted;
    };
    LoadOnboardCompleted();
    if (!isOnboardCompleted && IsSaveFromBeforeTheTutorial()) {
        // A game in progress from before the tutorial existed: it goes on as it was.
        platform::log("A game saved before the tutorial: it goes on without the tutorial");
        isOnboardCompleted = true;
        SaveOnboardCompleted();
    }
    if (platform::Camera* camera = platform::Camera::main())
        _camera = camera->ref<platform::Camera>();
    if (auto* views = Kestrune::UIViewManager::ViewManager::Existing())
        _tutorialPanelView = views->GetView<TutorialPanelView>();
}

void OnboardingManager::start() {
    if (isOnboardCompleted) return;
    if (!_camera)
        if (platform::Camera* camera = platform::Camera::main())
            _camera = camera->ref<platform::Camera>();
    if (static_cast<int>(keySlots.size()) < kTutorialSlotCount) {
        // Not saved: a scene that gives the slots runs the tutorial at its next launch.
        platform::logError("The tutorial needs " + std::to_string(kTutorialSlotCount) +
                           " key slots and the scene gives " + std::to_string(keySlots.size()) +
                           "; the game goes on without the tutorial");
        isOnboardCompleted = true;
        return;
    }
    // From here on the save is one whose tutorial runs, even before its first step is done.
    if (!platform::saveStore().keyExists(kOnboardCompletedKey)) SaveOnboardCompleted();
    TutorialPanelEnableToggle(true);
    GetKeyButtonClickableToggle(false);
    // A relaunch that resumes before step 11 finds the box as the scene made it: it must not
    // take the keys the steps need, whichever step the tutorial resumes at.
    if (FirstUnfinishedStep() <= kLastStepWithoutBox) DisableBoxColliderToggle(false);
    stateMachine = std::make_unique<OnboardingStateMachine>();
    stateMachine->Start();
    captionStep = currentStep;
    ShowCaption(words.Caption(currentStep));
}

void OnboardingManager::update() {
    if (isOnboardCompleted || !stateMachine) return;
    // Judged against the pointers as they stood when the press came, before a step moves them.
    AnswerStrayTap();
    stateMachine->Update();
    if (isOnboardCompleted) {
        KeepLockTapState(true);
        ShowClosingLine();
        return;
    }
    if (currentStep != captionStep) {
        captionStep = currentStep;
        ShowCaption(words.Caption(currentStep));
    }
    PlaceCaption();
    KeepBoxTapState();
    KeepLockTapState(false);
    FollowTargets();
    if (boardSavePending && BoardAtRest()) {
        boardSavePending = false;
        // Each action is saved as it is decided; this puts the resting board beside the
        // step's record as well, in one transaction.
        GameSave::SaveAction();
    }
}

void OnboardingManager::onDestroy() {
    stateMachine.reset();
}

std::string OnboardingManager::describe() const {
    // Also the answer when start() gave up for lack of slots, because that sets the same flag
    // without saving it.
    if (isOnboardCompleted) return "onboarding completed";
    if (!stateMachine) return "onboarding not started";
    return "onboarding at step " + std::to_string(currentStep);
}

// ---- saved flag ----

void OnboardingManager::LoadOnboardCompleted() {
    // The current value doubles as the default, so a save without the record leaves the flag
    // unchanged.
    isOnboardCompleted = platform::saveStore().loadBool(kOnboardCompletedKey, isOnboardCompleted);
}

void OnboardingManager::SaveOnboardCompleted() {
    platform::saveStore().saveBool(kOnboardCompletedKey, isOnboardCompleted);
}

// True when slot 0 has been saved but there is neither a completed flag nor any step record.
// start() writes the flag, even as false, as soon as the tutorial runs; without that, a new game
// closed before step 1 was done would look like an old save and lose its tutorial.
bool OnboardingManager::IsSaveFromBeforeTheTutorial() const {
    platform::SaveStore& store = platform::saveStore();
    if (store.keyExists(kOnboardCompletedKey)) return false;
    if (!store.keyExists(Kestrune::SaveManager::Keys::KEY_SLOT_DATA + "0")) return false;
    for (int step = 1; step <= kLastNumberedStep; ++step)
        if (store.keyExists(BaseState::StepRecordKey(step))) return false;
    return true;
}

// Stops at the first gap: with records 1, 2 and 4 the answer is 3.
int OnboardingManager::FirstUnfinishedStep() const {
    int step = 1;
    while (step <= kLastNumberedStep &&
           platform::saveStore().keyExists(BaseState::StepRecordKey(step)))
        ++step;
    return step;
}

// ---- toggles ----

void OnboardingManager::SetSlotCollider(KeySlot& slot, bool status) {
    // A slot without a tap collider is passed over.
    if (auto* collider = slot.object().getComponent<platform::BoxCollider>())
        collider->setEnabled(status);
}

void OnboardingManager::AllSlotEnableToggle(bool status) {
    for (const auto& ref : keySlots)
        if (KeySlot* slot = ref.get()) SetSlotCollider(*slot, status);
}

void OnboardingManager::DisableAllSlotsExceptSelected(KeySlot& _keySlot) {
    for (const auto& ref : keySlots)
        if (KeySlot* slot = ref.get()) SetSlotCollider(*slot, slot == &_keySlot);
}

// Takes the opposite sense to its name: true lets the box take taps, false shuts it. Forgetting
// toldBox makes the new decision reach a box that was already given the previous one.
void OnboardingManager::DisableBoxColliderToggle(bool status) {
    boxTapAllowed = status;
    boxTapDecided = true;
    toldBox = {};
    KeepBoxTapState();
}

// Applies the decision once to each box. update() repeats the call so that a box spawned after the
// decision gets it too, while toldBox keeps the collider from being set again on the same box.
// Until a first decision is made, the box keeps its own setting.
void OnboardingManager::KeepBoxTapState() {
    if (!boxTapDecided) return;
    BoxGenerator* boxes = BoxGenerator::Existing();
    Box* box = boxes ? boxes->spawnedBox.get() : nullptr;
    if (!box || box == toldBox.get()) return;
    if (auto* collider = box->object().getComponent<platform::BoxCollider>())
        collider->setEnabled(boxTapAllowed);
    toldBox = box->ref<Box>();
}

// Only the pointed object takes taps during a step, the slot locks included: a lock takes taps
// only while the slot pointer stands on its slot; once the tutorial is over, every lock does.
void OnboardingManager::KeepLockTapState(bool tutorialOver) {
    Grid* grid = Grid::Existing();
    if (!grid) return;
    const KeySlot* pointed = tutorialObj && tutorialObj->activeSelf() ? pointedSlot.get() : nullptr;
    for (const auto& ref : grid->allKeySlotList) {
        KeySlot* slot = ref.get();
        KeySlotLock* lock = slot ? slot->lockObject.get() : nullptr;
        if (!lock || lock->isUnlocked) continue;
        if (auto* collider = lock->object().getComponent<platform::BoxCollider>()) {
            const bool allowed = tutorialOver || slot == pointed;
            if (collider->enabled() != allowed) collider->setEnabled(allowed);
        }
    }
}

void OnboardingManager::GetKeyButtonClickableToggle(bool isClickable) {
    if (getKeyButton) getKeyButton->setInteractable(isClickable);
}

void OnboardingManager::TutorialObjEnableToggle(bool status) {
    if (tutorialObj) tutorialObj->setActive(status);
}

// Remembers the slot for later frames and moves the pointer at once; whether the pointer is
// visible is left to TutorialObjEnableToggle().
void OnboardingManager::SetTutorialObjectPos(KeySlot& keySlot) {
    pointedSlot = keySlot.ref<KeySlot>();
    FollowTargets();
}

void OnboardingManager::GetKeyTutorialObjEnableToggle(bool status) {
    if (!getKeyTutorialObj) return;
    getKeyTutorialObj->setActive(status);
    // FollowTargets() skips this pointer while it is hidden, so its place may be out of date when
    // it is shown.
    if (status) SetGetKeyTutorialObjPos();
}

void OnboardingManager::MergeTutorialObjEnableToggle(bool status) {
    if (!mergeTutorialObj) return;
    mergeTutorialObj->setActive(status);
    if (status) SetMergeTutorialObjPos();
}

void OnboardingManager::BoxTutorialObjEnableToggle(bool status) {
    if (!boxTutorialObj) return;
    boxTutorialObj->setActive(status);
    if (status) SetBoxTutorialObjPos();
}

void OnboardingManager::TutorialPanelEnableToggle(bool status) {
    if (TutorialPanelView* panel = _tutorialPanelView.get()) panel->object().setActive(status);
}

// ---- pointers ----

void OnboardingManager::SetGetKeyTutorialObjPos() {
    if (getKeyTutorialObj && getKeyButtonTr)
        setPosition(*getKeyTutorialObj, buttonTip(*getKeyButtonTr));
}

void OnboardingManager::SetMergeTutorialObjPos() {
    if (mergeTutorialObj && mergeButtonTr)
        setPosition(*mergeTutorialObj, buttonTip(*mergeButtonTr));
}

void OnboardingManager::SetBoxTutorialObjPos() {
    BoxGenerator* boxes = BoxGenerator::Existing();
    if (!boxTutorialObj || !boxes || !_camera) return;
    // Over the place where the box stands, not the box itself: it may be sliding in.
    const platform::Ref<platform::SceneObject> place = boxes->GetBoxGameTr();
    const Box* box = boxes->spawnedBox.get();
    const auto* collider = box ? box->object().getComponent<platform::BoxCollider>() : nullptr;
    if (!box || !collider) {
        const glm::vec3 at = box ? tapCentre(box->object()) - box->object().position() +
                                       (place ? place->position() : box->object().position())
                                 : (place ? place->position() : glm::vec3(0.0f));
        setPosition(*boxTutorialObj, _camera->worldToScreenPoint(at));
        return;
    }
    // On the box's left edge, above its locks: its payout and its locks stay in sight, the tag
    // stands left of it. A landscape screen has the board on the box's left, so there the tip
    // stands on the lid's left end and the tag above the box, clear of the back-row slots.
    const glm::vec3 shift = place ? place->position() - box->object().position() : glm::vec3(0.0f);
    const ScreenBox on = screenBox(*_camera, *collider, shift);
    const bool landscape =
        platform::services().screen && platform::screen().width() > platform::screen().height();
    TurnPointer(boxTutorialObj.get(), landscape ? PointerSide::Above : PointerSide::Left);
    const glm::vec2 wanted = landscape ? glm::vec2{on.min.x + (on.max.x - on.min.x) * 0.12f,
                                                   on.min.y + (on.max.y - on.min.y) * 0.92f}
                                       : glm::vec2{on.min.x + (on.max.x - on.min.x) * 0.05f,
                                                   on.min.y + (on.max.y - on.min.y) * 0.65f};
    setPosition(*boxTutorialObj, tipOn(*_camera, *collider, on, wanted, shift == glm::vec3(0.0f)));
}

// The screen can change under the pointers (a resized window, a canvas laid out again), so
// every frame they are put back on what they point at.
void OnboardingManager::FollowTargets() {
    if (tutorialObj && _camera)
        if (KeySlot* slot = pointedSlot.get()) {
            const auto* collider = slot->object().getComponent<platform::BoxCollider>();
            if (!collider) {
                setPosition(*tutorialObj, _camera->worldToScreenPoint(tapCentre(slot->object())));
            } else if (const std::size_t next = slot->keys.size();
                       slot->isUnlocked && !slot->keyBlanks.empty() && slot->keyBlanks.back()) {
                // On the blank above the top run (where keys land), the tag above it over the
                // free blanks: the run to lift or to land on stays in sight.
                const platform::SceneObject* blank =
                    slot->keyBlanks[std::min(next, slot->keyBlanks.size() - 1)].get();
                const ScreenBox on = screenBox(*_camera, *collider, glm::vec3(0.0f));
                const glm::vec2 wanted(
                    _camera->worldToScreenPoint(blank ? blank->position() : on.middle));
                TurnPointer(tutorialObj.get(), PointerSide::Above);
                setPosition(*tutorialObj, tipOn(*_camera, *collider, on, wanted, true));
            } else {
                // Low in a locked slot, the tag below: its lock and price stay in sight.
                const ScreenBox on = screenBox(*_camera, *collider, glm::vec3(0.0f));
                const glm::vec2 wanted{on.middle.x, on.min.y + (on.max.y - on.min.y) * 0.2f};
                TurnPointer(tutorialObj.get(), PointerSide::Below);
                setPosition(*tutorialObj, tipOn(*_camera, *collider, on, wanted, true));
            }
        }
    if (getKeyTutorialObj && getKeyTutorialObj->activeSelf()) SetGetKeyTutorialObjPos();
    if (mergeTutorialObj && mergeTutorialObj->activeSelf()) SetMergeTutorialObjPos();
    if (boxTutorialObj && boxTutorialObj->activeSelf()) SetBoxTutorialObjPos();
}

// ---- words ----

// Portrait: at the top, between the balances and the box. Landscape: on the
// left, beside the board the camera frames in the middle.
void OnboardingManager::PlaceCaption() {
    platform::SceneObject* panel = captionPanel.get();
    if (!panel || !platform::services().screen) return;
    const int landscape = platform::screen().width() > platform::screen().height() ? 1 : 0;
    if (landscape == captionLandscape) return;
    captionLandscape = landscape;
    auto* rect = panel->getComponent<platform::RectTransform>();
    if (!rect) return;
    // In portrait the band between the balances and the box is narrowest on a 3:4 screen: the
    // two lines of words fit a panel low enough to leave a gap above and below it there.
    const glm::vec2 size = landscape ? glm::vec2(540.0f, 300.0f) : glm::vec2(820.0f, 124.0f);
    if (landscape) {
        rect->setAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
        rect->setAnchoredPosition({300.0f, -180.0f});
    } else {
        rect->setAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        rect->setAnchoredPosition({0.0f, -268.0f});
    }
    rect->setSizeDelta(size);
    if (platform::Label* label = captionText.get())
        if (auto* textRect = label->object().getComponent<platform::RectTransform>())
            textRect->setSizeDelta(size - glm::vec2(40.0f, 14.0f));
}

void OnboardingManager::ShowCaption(const std::string& text) {
    PlaceCaption();
    if (platform::Label* label = captionText.get())
        if (label->text() != text) label->setText(text);
    if (platform::SceneObject* panel = captionPanel.get()) panel->setActive(!text.empty());
}

void OnboardingManager::ShowClosingLine() {
    if (closingShown) return;
    closingShown = true;
    ShowCaption(words.closing);
    // The line goes after a while; the panel's reference outlives nothing it points at.
    platform::Ref<platform::SceneObject> panel = captionPanel;
    platform::Tween hide = platform::tweens().delayedCall(
        words.closingSeconds,
        [panel] {
            if (platform::SceneObject* p = panel.get()) p->setActive(false);
        },
        true);
    hide.setTarget(object());
}

std::string OnboardingManager::CaptionShown() const {
    const platform::SceneObject* panel = captionPanel.get();
    const platform::Label* label = captionText.get();
    return panel && label && panel->activeInHierarchy() ? label->text() : std::string();
}

// ---- taps away from the pointer ----

// A press while a pointer shows that is not on what it points at gets an answer: the pointer
// pulses and the soft refuse sound plays. Presses on a screen button that acts (SETTINGS) are
// answered by that button.
void OnboardingManager::AnswerStrayTap() {
    const platform::Services& s = platform::services();
    if (!s.input || !s.ui || !s.physics || !s.input->pointerDown()) return;
    if (platform::services().adverts && platform::adverts().isShowing()) return;
    if (!PressOnTarget()) Refuse();
}

bool OnboardingManager::PressOnTarget() const {
    const bool slotShown = tutorialObj && tutorialObj->activeInHierarchy();
    const bool boxShown = boxTutorialObj && boxTutorialObj->activeInHierarchy();
    const bool mergeShown = mergeTutorialObj && mergeTutorialObj->activeInHierarchy();
    const bool getKeyShown = getKeyTutorialObj && getKeyTutorialObj->activeInHierarchy();
    if (!slotShown && !boxShown && !mergeShown && !getKeyShown) return true;  // nothing to point
    const glm::vec2 at = platform::input().pointerPosition();
    if (platform::ui().isPointerOverUi()) {
        for (platform::RectTransform* hit = platform::ui().hitTest(at); hit;
             hit = hit->parentRect()) {
            const platform::Button* b = hit->object().getComponent<platform::Button>();
            if (!b) continue;
            if (mergeShown && mergeButtonTr && &b->object() == mergeButtonTr.get()) return true;
            if (getKeyShown && getKeyButtonTr && &b->object() == getKeyButtonTr.get()) return true;
            return b->interactable() && platform::ui().canClick(*b);
        }
        return false;  // a panel that does nothing
    }
    const platform::Camera* camera = _camera.get();
    if (!camera) return true;
    const auto hit = platform::physics().raycast(camera->screenPointToRay(at), kPressReach,
                                                 platform::Layers::kDefaultRaycastLayers);
    const platform::SceneObject* object = hit ? hit->object() : nullptr;
    if (!object) return false;
    if (slotShown)
        if (const KeySlot* slot = pointedSlot.get()) {
            if (object == &slot->object()) return true;
            if (slot->lockObject && object == &slot->lockObject->object()) return true;
        }
    if (boxShown)
        if (BoxGenerator* boxes = BoxGenerator::Existing())
            if (const Box* box = boxes->spawnedBox.get(); box && object == &box->object())
                return true;
    return false;
}

void OnboardingManager::Refuse() {
    ++refusedTaps;
    platform::log("Tutorial: that tap is not the one the pointer shows");
    SFXManager::PlayAction("RefusedMove");
    for (const auto* ref : {&tutorialObj, &boxTutorialObj, &mergeTutorialObj, &getKeyTutorialObj}) {
        platform::SceneObject* p = ref->get();
        if (!p || !p->activeInHierarchy()) continue;
        platform::tweens().kill(*p);
        p->setLocalScale(glm::vec3(1.0f));
        platform::tweens().punchScale(*p, glm::vec3(0.3f), 0.4f, 6);
    }
}

// ---- steps' helpers ----

void OnboardingManager::SaveBoardWhenAtRest() {
    // Only raises a flag, so several requests made before the board rests end in one save.
    boardSavePending = true;
}

// Gives true to the first caller and false from then on, so asking uses up the answer.
bool OnboardingManager::TakeFirstSetUp() {
    if (firstSetUpTaken) return false;
    firstSetUpTaken = true;
    return true;
}

bool OnboardingManager::BoardAtRest() const {
    Grid* grid = Grid::Existing();
    // Without a grid the board does not count as resting, which keeps a pending save waiting.
    if (!grid) return false;
    // Goes through the grid's whole slot list, not just the tutorial's slots, since the save holds
    // the board.
    for (const auto& ref : grid->allKeySlotList)
        if (const KeySlot* slot = ref.get(); slot && (!slot->isAvailable || slot->IsMerging()))
            return false;
    return true;
}

// ---- state ----

bool OnboardingManager::IsPanelShown() const {
    const TutorialPanelView* panel = _tutorialPanelView.get();
    // A panel under a hidden parent counts as not shown, even if it is active itself.
    return panel && panel->object().activeInHierarchy();
}

bool OnboardingManager::SlotAcceptsTaps(const KeySlot& slot) const {
    const auto* collider = slot.object().getComponent<platform::BoxCollider>();
    return collider && collider->enabled();
}

bool OnboardingManager::BoxAcceptsTaps() const {
    BoxGenerator* boxes = BoxGenerator::Existing();
    // With no generator, no box or no collider, the answer is false.
    const Box* box = boxes ? boxes->spawnedBox.get() : nullptr;
    const auto* collider = box ? box->object().getComponent<platform::BoxCollider>() : nullptr;
    return collider && collider->enabled();
}

// An unknown name gives null, and so does a known one whose pointer was not set or is gone.
platform::SceneObject* OnboardingManager::Pointer(const std::string& which) const {
    if (which == "slot") return tutorialObj.get();
    if (which == "getKey") return getKeyTutorialObj.get();
    if (which == "merge") return mergeTutorialObj.get();
    if (which == "box") return boxTutorialObj.get();
    return nullptr;
}
