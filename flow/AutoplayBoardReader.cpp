/*
 * Takes a snapshot of the running game's board, wallet, panel, box and key generator as one
 * AutoplayBoard of plain values. Read walks the grid slot by slot and has KeyIndexOf turn each
 * key's data into its place in the key catalogue. The map behind that lookup and the last answer
 * are kept between calls. Only a missing or empty grid yields no snapshot; the other managers are
 * optional.
 */
#include "flow/AutoplayBoardReader.h"

#include <algorithm>

#include "board/Grid.h"
#include "board/InputManager.h"
#include "board/Key.h"
#include "board/KeySlot.h"
#include "economy/Box.h"
#include "economy/BoxGenerator.h"
#include "economy/CurrencyManager.h"
#include "economy/GamePanelView.h"
#include "economy/KeyGenerator.h"
#include "flow/ViewManager.h"
#include "platform/SceneObject.h"
#include "platform/Widgets.h"

// Returns the place of a key's data in the generator's list, matched by pointer. Without a
// generator the answer is 0, which is also the first key's index.
int AutoplayBoardReader::KeyIndexOf(const KeyData* data) {
    const KeyGenerator* generator = KeyGenerator::Existing();
    if (!generator) return 0;
    // The map is rebuilt only when the list's length differs from the one it was built for. The
    // remembered last answer is dropped with it, since it came from the old map.
    if (catalogueSize_ != generator->allKeyDataList.size()) {
        keyIndices_.clear();
        for (size_t i = 0; i < generator->allKeyDataList.size(); ++i)
            if (const KeyData* d = generator->allKeyDataList[i].get())
                keyIndices_.emplace(d, static_cast<int>(i));  // the first place counts
        catalogueSize_ = generator->allKeyDataList.size();
        lastData_ = nullptr;
    }
    if (data == lastData_) return lastIndex_;  // slots hold runs of one kind: mostly a hit
    auto it = keyIndices_.find(data);
    lastData_ = data;
    lastIndex_ = it == keyIndices_.end() ? 0 : it->second;  // as the game's own key index
    return lastIndex_;
}

// The caller supplies the mapping from a padlock's number to a key index, which may have no answer
// for a number.
std::optional<AutoplayBoard> AutoplayBoardReader::Read(
    const std::function<std::optional<int>(int)>& keyIndexOfNumber) {
    using namespace CurrencySystem;
    const Grid* grid = Grid::Existing();
    if (!grid || grid->allKeySlotList.empty()) return std::nullopt;

    AutoplayBoard board;
    // Only the input manager's selected slot has a run picked up.
    const InputManager* input = InputManager::Existing();
    const KeySlot* picked = input ? input->selectedKeySlot.get() : nullptr;
    for (const auto& ref : grid->allKeySlotList) {
        AutoplayBoard::Slot slot;
        // An empty reference still adds a slot with its default values, so position i in the
        // snapshot stays slot i of the grid.
        if (const KeySlot* s = ref.get()) {
            slot.unlocked = s->isUnlocked;
            slot.available = s->isAvailable;
            slot.completed =
                std::any_of(grid->completedKeySlotList.begin(), grid->completedKeySlotList.end(),
                            [s](const auto& c) { return c.get() == s; });
            for (const auto& k : s->keys)
                if (const Key* key = k.get()) slot.keys.push_back(KeyIndexOf(key->keyData.get()));
            // Any slot but the picked one reports 0, whatever its own selectedKeys holds.
            slot.selected = s == picked ? static_cast<int>(s->selectedKeys.size()) : 0;
        }
        board.slots.push_back(std::move(slot));
    }
    if (CurrencyManager* c = CurrencyManager::Existing()) {
        board.dollars =
            c->GetAmount(CurrencyType::Soft, SoftCurrencyType::Dollar, HardCurrencyType::Null);
        board.gems =
            c->GetAmount(CurrencyType::Hard, SoftCurrencyType::Null, HardCurrencyType::Gem);
    }
    if (auto* vm = Kestrune::UIViewManager::ViewManager::Existing())
        if (GamePanelView* panel = vm->GetView<GamePanelView>().get()) {
            board.getKeyInteractable = panel->getKeyButton && panel->getKeyButton->interactable();
            board.shuffleShown =
                panel->shuffleButton && panel->shuffleButton->object().activeInHierarchy();
        }
    if (const BoxGenerator* generator = BoxGenerator::Existing()) {
        if (const Box* box = generator->spawnedBox.get()) {
            board.hasBox = true;
            for (int number : box->LockNumbers()) {
                board.boxLockNumbers.push_back(number);
                // Every number is recorded, but only those that map to a key add an index, so the
                // two lists need not line up. With locks 5 and 9 where only 9 maps, there are two
                // numbers and one key.
                if (std::optional<int> index = keyIndexOfNumber(number))
                    board.boxLockKeys.push_back(*index);
            }
        }
        board.predefinedBoxIndex = generator->GetPredefinedBoxIndex();
        board.algorithmBoxCount = generator->GetGeneratedBoxByAlgorithmCount();
    }
    if (const KeyGenerator* keys = KeyGenerator::Existing()) {
        board.unlockedKeyNumber = keys->unlockedKeyNumber;
        board.minSpawnableKeyIndex = keys->minSpawnableKeyIndex;
    }
    return board;
}
