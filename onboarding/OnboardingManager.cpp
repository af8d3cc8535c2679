#include "onboarding/OnboardingManager.h"

#include "board/GameSave.h"
#include "board/Grid.h"
#include "board/KeySlot.h"
#include "board/KeySlotLock.h"
#include "economy/Box.h"
#include "economy/BoxGenerator.h"
#include "foundation/Keys.h"
#include "onboarding/BaseState.h"
#include "onboarding/OnboardingStateMachine.h"
#include "onboarding/TutorialPanelView.h"
#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/SaveStore.h"
#include "platform/SceneObject.h"
#include "platform/Widgets.h"
#include "ui/ViewManager.h"

namespace {

constexpr int kLastNumberedStep = 13;
// Until step 11 the box must not take the keys the steps need.
constexpr int kLastStepWithoutBox = 10;

// Where a tap lands on a world object: the centre of its tap collider (its position when it
// has none), the same point a player's finger aims at.
glm::vec3 tapCentre(const platform::SceneObject& object) {
    if (const auto* c = object.getComponent<platform::BoxCollider>()) return c->worldCenter();
    return object.position();
}

void setPosition(platform::SceneObject& object, glm::vec3 p) {
    if (object.position() != p) object.setPosition(p);
}

}  // namespace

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
}

void OnboardingManager::update() {
    if (isOnboardCompleted || !stateMachine) return;
    stateMachine->Update();
    if (isOnboardCompleted) {
        KeepLockTapState(true);
        return;
    }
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
    if (isOnboardCompleted) return "onboarding completed";
    if (!stateMachine) return "onboarding not started";
    return "onboarding at step " + std::to_string(currentStep);
}

// ---- saved flag ----

void OnboardingManager::LoadOnboardCompleted() {
    isOnboardCompleted = platform::saveStore().loadBool(kOnboardCompletedKey, isOnboardCompleted);
}

void OnboardingManager::SaveOnboardCompleted() {
    platform::saveStore().saveBool(kOnboardCompletedKey, isOnboardCompleted);
}

bool OnboardingManager::IsSaveFromBeforeTheTutorial() const {
    platform::SaveStore& store = platform::saveStore();
    if (store.keyExists(kOnboardCompletedKey)) return false;
    if (!store.keyExists(Kestrune::SaveManager::Keys::KEY_SLOT_DATA + "0")) return false;
    for (int step = 1; step <= kLastNumberedStep; ++step)
        if (store.keyExists(BaseState::StepRecordKey(step))) return false;
    return true;
}

int OnboardingManager::FirstUnfinishedStep() const {
    int step = 1;
    while (step <= kLastNumberedStep &&
           platform::saveStore().keyExists(BaseState::StepRecordKey(step)))
        ++step;
    return step;
}

// ---- toggles ----

void OnboardingManager::SetSlotCollider(KeySlot& slot, bool status) {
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

void OnboardingManager::DisableBoxColliderToggle(bool status) {
    boxTapAllowed = status;
    boxTapDecided = true;
    toldBox = {};
    KeepBoxTapState();
}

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

void OnboardingManager::SetTutorialObjectPos(KeySlot& keySlot) {
    pointedSlot = keySlot.ref<KeySlot>();
    FollowTargets();
}

void OnboardingManager::GetKeyTutorialObjEnableToggle(bool status) {
    if (!getKeyTutorialObj) return;
    getKeyTutorialObj->setActive(status);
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
        setPosition(*getKeyTutorialObj, getKeyButtonTr->position());
}

void OnboardingManager::SetMergeTutorialObjPos() {
    if (mergeTutorialObj && mergeButtonTr)
        setPosition(*mergeTutorialObj, mergeButtonTr->position());
}

void OnboardingManager::SetBoxTutorialObjPos() {
    BoxGenerator* boxes = BoxGenerator::Existing();
    if (!boxTutorialObj || !boxes || !_camera) return;
    // Over the place where the box stands, not the box itself: it may be sliding in.
    const platform::Ref<platform::SceneObject> place = boxes->GetBoxGameTr();
    const Box* box = boxes->spawnedBox.get();
    const glm::vec3 at = box ? tapCentre(box->object()) - box->object().position() +
                                   (place ? place->position() : box->object().position())
                             : (place ? place->position() : glm::vec3(0.0f));
    setPosition(*boxTutorialObj, _camera->worldToScreenPoint(at));
}

// The screen can change under the pointers (a resized window, a canvas laid out again), so
// every frame they are put back on what they point at.
void OnboardingManager::FollowTargets() {
    if (tutorialObj && _camera)
        if (KeySlot* slot = pointedSlot.get())
            setPosition(*tutorialObj, _camera->worldToScreenPoint(tapCentre(slot->object())));
    if (getKeyTutorialObj && getKeyTutorialObj->activeSelf()) SetGetKeyTutorialObjPos();
    if (mergeTutorialObj && mergeTutorialObj->activeSelf()) SetMergeTutorialObjPos();
    if (boxTutorialObj && boxTutorialObj->activeSelf()) SetBoxTutorialObjPos();
}

// ---- steps' helpers ----

void OnboardingManager::SaveBoardWhenAtRest() {
    boardSavePending = true;
}

bool OnboardingManager::TakeFirstSetUp() {
    if (firstSetUpTaken) return false;
    firstSetUpTaken = true;
    return true;
}

bool OnboardingManager::BoardAtRest() const {
    Grid* grid = Grid::Existing();
    if (!grid) return false;
    for (const auto& ref : grid->allKeySlotList)
        if (const KeySlot* slot = ref.get(); slot && (!slot->isAvailable || slot->IsMerging()))
            return false;
    return true;
}

// ---- state ----

bool OnboardingManager::IsPanelShown() const {
    const TutorialPanelView* panel = _tutorialPanelView.get();
    return panel && panel->object().activeInHierarchy();
}

bool OnboardingManager::SlotAcceptsTaps(const KeySlot& slot) const {
    const auto* collider = slot.object().getComponent<platform::BoxCollider>();
    return collider && collider->enabled();
}

bool OnboardingManager::BoxAcceptsTaps() const {
    BoxGenerator* boxes = BoxGenerator::Existing();
    const Box* box = boxes ? boxes->spawnedBox.get() : nullptr;
    const auto* collider = box ? box->object().getComponent<platform::BoxCollider>() : nullptr;
    return collider && collider->enabled();
}

platform::SceneObject* OnboardingManager::Pointer(const std::string& which) const {
    if (which == "slot") return tutorialObj.get();
    if (which == "getKey") return getKeyTutorialObj.get();
    if (which == "merge") return mergeTutorialObj.get();
    if (which == "box") return boxTutorialObj.get();
    return nullptr;
}
