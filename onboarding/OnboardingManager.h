#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Singleton.h"
#include "onboarding/TutorialContent.h"
#include "platform/Ref.h"

namespace platform {
class Button;
class Camera;
class Label;
class SceneObject;
}  // namespace platform
class Box;
class KeySlot;
class OnboardingStateMachine;
class TutorialPanelView;

// Runs the first-play tutorial: a machine whose states are the fourteen steps. Each step lets
// only the slots it names take taps, points at the thing to tap next and watches the board.
// Input is steered without the input manager knowing: the steps switch the tap colliders of
// the slots and of the box, and own the get-key button's interactable flag until the end.
class OnboardingManager : public Kestrune::Core::Singleton<OnboardingManager> {
  public:
    static constexpr const char* kOnboardCompletedKey = "isOnboardCompleted";
    // The steps address slots 0 to 4 of keySlots.
    static constexpr int kTutorialSlotCount = 5;

    // The whole tutorial is done. Loaded at creation; its value before that (the scene's) is
    // the default of the load.
    bool isOnboardCompleted = false;
    // Designer-set: the game panel's get-key button and the elements the pointers stand on.
    platform::Ref<platform::Button> getKeyButton;
    platform::Ref<platform::SceneObject> getKeyButtonTr;
    platform::Ref<platform::SceneObject> mergeButtonTr;
    // Designer-set: the board's slots in tutorial order.
    std::vector<platform::Ref<KeySlot>> keySlots;
    // Found at creation.
    platform::Ref<TutorialPanelView> _tutorialPanelView;

    // Where a pointer's tag stands from its tip, so that what the target says stays readable.
    enum class PointerSide { Below, Above, Left };
    // The screen direction from the tip towards the tag.
    static glm::vec2 Away(PointerSide side);
    // The name of a pointer's look for that side (a child of the pointer's object).
    static const char* SideName(PointerSide side);

    // The caption panel and its text, and the words it says.
    void SetCaption(platform::Ref<platform::SceneObject> panel, platform::Ref<platform::Label> text,
                    TutorialContent words);

    // Designer-set pointers (screen-space objects inside the tutorial panel).
    void SetPointers(platform::Ref<platform::SceneObject> slotPointer,
                     platform::Ref<platform::SceneObject> getKeyPointer,
                     platform::Ref<platform::SceneObject> mergePointer,
                     platform::Ref<platform::SceneObject> boxPointer);

    // Toggles the steps use; each takes effect at once.
    void AllSlotEnableToggle(bool status);
    void DisableAllSlotsExceptSelected(KeySlot& _keySlot);
    // true lets the current box take taps (the name notwithstanding).
    void DisableBoxColliderToggle(bool status);
    void GetKeyButtonClickableToggle(bool isClickable);
    void TutorialObjEnableToggle(bool status);
    void SetTutorialObjectPos(KeySlot& keySlot);
    void GetKeyTutorialObjEnableToggle(bool status);
    void MergeTutorialObjEnableToggle(bool status);
    void BoxTutorialObjEnableToggle(bool status);
    void SaveOnboardCompleted();
    // Shows or hides the tutorial panel (its object), without the view manager.
    void TutorialPanelEnableToggle(bool status);

    // A step's record was written: the board is saved as soon as it is at rest, so that a
    // relaunch finds the board the next step expects.
    void SaveBoardWhenAtRest();
    // True once, for the first step that sets itself up in this session: a step that resumes
    // after a relaunch checks that the loaded board still lets it finish.
    bool TakeFirstSetUp();
    // The step that set itself up last (1 to 13), for the state dump.
    void SetCurrentStep(int step) { currentStep = step; }

    // For the state dump and the autoplay.
    bool IsRunning() const { return !isOnboardCompleted && stateMachine != nullptr; }
    int CurrentStep() const { return IsRunning() ? currentStep : 0; }
    bool IsPanelShown() const;
    bool SlotAcceptsTaps(const KeySlot& slot) const;
    bool BoxAcceptsTaps() const;
    // A pointer's object (slot, getKey, merge, box); absent when the scene has none.
    platform::SceneObject* Pointer(const std::string& which) const;
    // The slot the slot pointer was last placed over; absent when none.
    KeySlot* PointedSlot() const;
    // The words on the caption panel now; empty while it is hidden.
    std::string CaptionShown() const;
    // Taps away from the pointer that were answered (the pointer pulsed, the refuse sound).
    int RefusedTaps() const { return refusedTaps; }

    OnboardingManager();
    ~OnboardingManager() override;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    std::string describe() const override;

  private:
    void LoadOnboardCompleted();
    void SetGetKeyTutorialObjPos();
    void SetMergeTutorialObjPos();
    void SetBoxTutorialObjPos();
    bool IsSaveFromBeforeTheTutorial() const;
    int FirstUnfinishedStep() const;
    void FollowTargets();
    void KeepBoxTapState();
    void KeepLockTapState(bool tutorialOver);
    void ShowCaption(const std::string& text);
    void PlaceCaption();
    void ShowClosingLine();
    void AnswerStrayTap();
    bool PressOnTarget() const;
    void Refuse();
    bool BoardAtRest() const;
    void SetSlotCollider(KeySlot& slot, bool status);
    static void TurnPointer(platform::SceneObject* pointer, PointerSide side);

    std::unique_ptr<OnboardingStateMachine> stateMachine;
    platform::Ref<platform::Camera> _camera;
    platform::Ref<platform::SceneObject> tutorialObj;
    platform::Ref<platform::SceneObject> getKeyTutorialObj;
    platform::Ref<platform::SceneObject> mergeTutorialObj;
    platform::Ref<platform::SceneObject> boxTutorialObj;

    // The slot pointer follows this slot when the screen changes.
    platform::Ref<KeySlot> pointedSlot;
    // Whether the steps let the box take taps, and the box that was told so: a box that
    // arrives later is told too.
    bool boxTapAllowed = true;
    bool boxTapDecided = false;
    platform::Ref<Box> toldBox;
    bool boardSavePending = false;
    platform::Ref<platform::SceneObject> captionPanel;
    platform::Ref<platform::Label> captionText;
    TutorialContent words;
    int captionStep = -1;
    int captionLandscape = -1;  // the shape the caption was placed for; -1 before the first
    bool closingShown = false;
    int refusedTaps = 0;
    bool firstSetUpTaken = false;
    int currentStep = 0;
};
