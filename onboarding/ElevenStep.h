#pragma once

#include "onboarding/TransferStep.h"
#include "onboarding/TwelveStep.h"
#include "platform/Ref.h"
#include "platform/Tweens.h"

class Box;

// Step 11: feed the box. Tutorial slot 2 and the box take taps; once the slot's two keys are
// lifted the pointer moves to the box. When the box is down to four locks (or fewer) and the
// two are no longer lifted, a check 1.2 seconds later completes the step if nothing is lifted
// and the box has at most five locks left; a check that fails is armed again.
class ElevenStep : public TutorialStep {
  public:
    static constexpr int stepIndex = 11;
    static constexpr float kCheckDelay = 1.2f;
    static constexpr int kLiftedKeys = 2;
    static constexpr int kArmAtLocks = 4;
    static constexpr int kPassAtLocks = 5;
    ElevenStep() : TutorialStep(stepIndex, "ElevenStep") {}
    ~ElevenStep() override;

  protected:
    void SetUp() override;
    bool Watch() override;
    bool CanStillBeReached() const override;
    std::unique_ptr<IState> NextStep() const override { return std::make_unique<TwelveStep>(); }

  private:
    void SetDelay();
    // Locks still closed on the box the step set up with; a box that is gone has none.
    int LockCount() const;

    KeySlot* selectedKeySlot = nullptr;
    bool canGo = false;
    platform::Tween callBackTween;
    platform::Ref<Box> spawnedBox;
};
