/*
 * Gates the shuffle behind one flag and one saved bool. Press either raises the flag and stamps
 * the time, or lowers it, saves the bool and starts the shuffle. A lapse in update, or onDisable,
 * lowers the flag without saving, so the next tap asks again. ShowHint follows each change of the
 * flag to keep the label in step.
 */
#include "economy/ShuffleConfirmation.h"

#include "economy/KeyGenerator.h"
#include "foundation/SaveManager.h"
#include "platform/Time.h"
#include "platform/Widgets.h"

namespace {
using Kestrune::SaveManager::SaveManager;
}  // namespace

bool ShuffleConfirmation::NextPressAsks() const {
    return !asking && !SaveManager::LoadValue<bool>(kConfirmedKey, false);
}

void ShuffleConfirmation::Press() {
    if (NextPressAsks()) {
        asking = true;
        askedAt = platform::time().unscaledTime();
        ShowHint();
        return;
    }
    // Reached with the ask up, or with the key already saved, when the save rewrites the same
    // true.
    asking = false;
    SaveManager::SaveValue<bool>(kConfirmedKey, true);
    ShowHint();
    KeyGenerator::I().StartShuffle();
}

void ShuffleConfirmation::start() {
    ShowHint();
}

void ShuffleConfirmation::update() {
    // The ask lapses, and so does it when the button goes away (the board got free blanks).
    if (!asking) return;
    // Unscaled time lets the ask lapse even while the game's time scale is 0.
    if (platform::time().unscaledTime() - askedAt < confirmSeconds) return;
    asking = false;
    ShowHint();
}

void ShuffleConfirmation::onDisable() {
    asking = false;
    ShowHint();
}

void ShuffleConfirmation::ShowHint() {
    if (platform::Label* l = hint.get()) l->setText(asking ? confirmText : hintText);
}

void ShuffleConfirmation::onCloned(const platform::CloneMap& map) {
    hint = map.remap(hint);
}

std::string ShuffleConfirmation::describe() const {
    return asking ? "asking for a second tap" : "ready";
}
