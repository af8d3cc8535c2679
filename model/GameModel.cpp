#include "model/GameModel.h"

#include <deque>

#include "foundation/Keys.h"
#include "model/GameSave.h"
#include "model/KeySlotData.h"

using Kestrune::SaveManager::Keys;

namespace {

// Every slot record is looked at after every action: each key is made once (a deque keeps
// the ones made before where they are).
const std::string& slotKey(size_t i) {
    static std::deque<std::string> keys;
    while (keys.size() <= i) keys.push_back(Keys::KEY_SLOT_DATA + std::to_string(keys.size()));
    return keys[i];
}

}  // namespace

void GameModel::SaveState() const {
    SaveBoard();
    SaveProgression();
}

void GameModel::SaveBoard() const {
    // Before the board was built from the save, the state holds nothing worth writing over it.
    if (!boardLoaded) return;
    KeySlotData record;
    for (size_t i = 0; i < state.board.slots.size(); ++i) {
        const rules::Slot& slot = state.board.slots[i];
        record.isUnlocked = slot.unlocked;
        record.keySlotKeyDataIndexList = slot.kinds;
        GameSave::WriteRecord(slotKey(i), record);
    }
}

void GameModel::SaveProgression() const {
    if (!progressionLoaded) return;
    GameSave::WriteInt(Keys::UNLOCKED_KEY_NUMBER, state.progression.unlockedKeyNumber);
    // A fresh game has no lowest dealt kind saved; it is written once it moves.
    if (state.progression.minSpawnableKeyIndex > 0)
        GameSave::WriteInt(Keys::MIN_SPAWNABLE_KEY_NUMBER, state.progression.minSpawnableKeyIndex);
}

std::string GameModel::describe() const {
    int keys = 0;
    for (const rules::Slot& slot : state.board.slots) keys += static_cast<int>(slot.kinds.size());
    return std::to_string(state.board.slots.size()) + " slots, " + std::to_string(keys) +
           " keys, unlocked=" + std::to_string(state.progression.unlockedKeyNumber) +
           " money=" + std::to_string(state.wallet.money);
}
