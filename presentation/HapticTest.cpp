/*
 * Polls three number keys each frame and passes a fixed haptic name to the manager for each key
 * that went down.
 */
#include "presentation/HapticTest.h"

#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Widgets.h"
#include "presentation/HapticManager.h"

void HapticTest::update() {
    using KestruneHapticManager::HapticManager;
    // Digits typed into a text field are text, not test shortcuts.
    if (platform::ui().focusedField()) return;
    const platform::Input& in = platform::input();
    if (in.keyDown(platform::KeyCode::Alpha1)) {
        HapticManager::I().Haptic("Haptic1");
        // The log line records the key press, not the playback: it is written even when the
        // manager drops the haptic because its permission is spent.
        platform::log(object().name() + " Haptic1");
    }
    if (in.keyDown(platform::KeyCode::Alpha2)) {
        HapticManager::I().Haptic("Haptic2");
        platform::log(object().name() + " Haptic2");
    }
    if (in.keyDown(platform::KeyCode::Alpha3)) {
        HapticManager::I().Haptic("ContinuousHaptic3");
        platform::log(object().name() + " ContinuousHaptic");
    }
}
