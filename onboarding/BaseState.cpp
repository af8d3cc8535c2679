/*
 * Keeps one save record per finished step; reading back tests that the key exists and ignores its
 * number.
 */
#include "onboarding/BaseState.h"

#include "platform/SaveStore.h"

void BaseState::SaveStepCompletedLoad(int stepIndex) {
    platform::saveStore().saveInt(StepRecordKey(stepIndex), stepIndex);
}

void BaseState::CheckStepCompletedLoad(int stepIndex) {
    if (platform::saveStore().keyExists(StepRecordKey(stepIndex))) isStepCompleted = true;
}
