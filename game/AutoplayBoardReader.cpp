/*
 * Copies the running game's slots, balances, buttons, box and key range into a plain
 * AutoplayBoard, and answers smaller questions about the selected slot, a lock's price and the
 * standing box. Managers are looked up through Existing() on each call and no state is kept
 * between calls, so nothing here has to be reset when a scene is replaced. Where an object is
 * absent the answer is neutral: false, -1, 0, a null pointer, no value or an empty list. Slot
 * indices are positions in the grid's allKeySlotList.
 */
#include "game/AutoplayBoardReader.h"

#include <algorithm>
#include <charconv>

#include "board/Grid.h"
#include "board/InputManager.h"
#include "board/Key.h"
#include "board/KeySlot.h"
#include "board/KeySlotLock.h"
#include "economy/Box.h"
#include "economy/BoxGenerator.h"
#include "economy/CurrencyManager.h"
#include "economy/KeyGenerator.h"
#include "economy/ShuffleConfirmation.h"
#include "platform/Rendering.h"
#include "platform/SceneObject.h"
#include "platform/Widgets.h"
#include "ui/GamePanelView.h"
#include "ui/ViewManager.h"

// Returns false with the board untouched while there is no grid or it has no slots; after that
// check the board is rebuilt in full and the result is true. A missing manager leaves its fields
// at the AutoplayBoard defaults. keyIndexOfNumber must be callable, because an empty std::function
// throws as soon as a standing box has a lock number.
bool AutoplayBoardReader::Read(AutoplayBoard& board,
                               const std::function<std::optional<int>(int)>& keyIndexOfNumber) {
    using namespace CurrencySystem;
    const Grid* grid = Grid::Existing();
    if (!grid || grid->allKeySlotList.empty()) return false;

    // Start from a fresh board, keeping the lists' storage.
    std::vector<AutoplayBoard::Slot> slots = std::move(board.slots);
    std::vector<int> lockKeys = std::move(board.boxLockKeys);
    std::vector<int> lockNumbers = std::move(board.boxLockNumbers);
    // The three lists must be moved out before this assignment, which would otherwise replace them
    // and lose their capacity.
    board = AutoplayBoard{};
    const size_t slotCount = grid->allKeySlotList.size();
    // Growing adds default slots and shrinking drops the last ones, so slot i stands for entry i
    // of the grid's list.
    slots.resize(slotCount);
    for (AutoplayBoard::Slot& slot : slots) {
        std::vector<int> keys = std::move(slot.keys);
        keys.clear();
        slot = AutoplayBoard::Slot{};
        slot.keys = std::move(keys);
    }
    lockKeys.clear();
    lockNumbers.clear();
    board.boxLockKeys = std::move(lockKeys);
    board.boxLockNumbers = std::move(lockNumbers);

    // Only the input manager's selected slot has a run picked up.
    const InputManager* input = InputManager::Existing();
    const KeySlot* picked = input ? input->selectedKeySlot.get() : nullptr;
    const KeyGenerator* keyGenerator = KeyGenerator::Existing();
    for (size_t i = 0; i < slotCount; ++i) {
        AutoplayBoard::Slot& slot = slots[i];
        // An empty reference leaves the default slot in place instead of being dropped, so the
        // slots after it keep their index.
        if (const KeySlot* s = grid->allKeySlotList[i].get()) {
            slot.unlocked = s->isUnlocked;
            slot.available = s->IsAvailableOn(grid);
            slot.completed =
                std::any_of(grid->completedKeySlotList.begin(), grid->completedKeySlotList.end(),
                            [s](const auto& c) { return c.get() == s; });
            if (keyGenerator) {
                // As the slot reads its own keys, kept until they change.
                const std::vector<int>& kinds = s->KeyIndices();
                slot.keys.assign(kinds.begin(), kinds.end());
            } else {
                // Without a key generator each live key is entered as 0: the kinds are lost but
                // the count holds, so three keys read as {0, 0, 0}.
                for (const auto& k : s->keys)
                    if (k) slot.keys.push_back(0);
            }
            slot.selected = s == picked ? static_cast<int>(s->selectedKeys.size()) : 0;
        }
    }
    board.slots = std::move(slots);
    if (CurrencyManager* c = CurrencyManager::Existing()) {
        board.dollars =
            c->GetAmount(CurrencyType::Soft, SoftCurrencyType::Dollar, HardCurrencyType::Null);
        board.gems =
            c->GetAmount(CurrencyType::Hard, SoftCurrencyType::Null, HardCurrencyType::Gem);
    }
    if (auto* vm = Kestrune::UIViewManager::ViewManager::Existing())
        if (GamePanelView* panel = vm->GetView<GamePanelView>().get()) {
            board.getKeyInteractable = panel->getKeyButton && panel->getKeyButton->interactable();
            // The whole parent chain must be active, so a button under a hidden panel does not
            // count as shown.
            board.shuffleShown =
                panel->shuffleButton && panel->shuffleButton->object().activeInHierarchy();
        }
    if (const BoxGenerator* generator = BoxGenerator::Existing()) {
        if (const Box* box = generator->spawnedBox.get()) {
            board.hasBox = true;
            box->LockNumbers(board.boxLockNumbers);
            // A number without an index is skipped, so boxLockKeys can be shorter than
            // boxLockNumbers and their positions need not match: numbers {2, 8} with no index for
            // 2 give a single key entry, the one for 8.
            for (int number : board.boxLockNumbers)
                if (std::optional<int> index = keyIndexOfNumber(number))
                    board.boxLockKeys.push_back(*index);
        }
        board.predefinedBoxIndex = generator->GetPredefinedBoxIndex();
        board.algorithmBoxCount = generator->GetGeneratedBoxByAlgorithmCount();
    }
    if (const KeyGenerator* keys = keyGenerator) {
        board.unlockedKeyNumber = keys->unlockedKeyNumber;
        board.minSpawnableKeyIndex = keys->minSpawnableKeyIndex;
    }
    return true;
}

// Gives -1 when nothing is selected as well as when the input manager or the grid does not exist.
int AutoplayBoardReader::SelectedSlot() const {
    const InputManager* input = InputManager::Existing();
    const Grid* grid = Grid::Existing();
    if (!input || !grid) return -1;
    const KeySlot* selected = input->selectedKeySlot.get();
    return selected ? grid->IndexOfKeySlot(*selected) : -1;
}

std::optional<int> AutoplayBoardReader::ShownLockPrice(const platform::SceneObject& object) const {
    // The price as a player reads it on the lock.
    const KeySlotLock* lock = object.getComponent<KeySlotLock>();
    if (!lock || !lock->priceText) return std::nullopt;
    const std::string& text = lock->priceText->text();
    int price = 0;
    // The whole text must be one integer that fits an int. "250" gives 250; "1.5K" stops at the
    // dot, so end falls short of the text's end and there is no price; "$250" fails on its first
    // character.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), price);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return price;
}

platform::SceneObject* AutoplayBoardReader::StandingBox() const {
    // An opened box may still be sliding out: it stands until the next one replaces it.
    const BoxGenerator* generator = BoxGenerator::Existing();
    Box* box = generator ? generator->spawnedBox.get() : nullptr;
    return box ? &box->object() : nullptr;
}

// Zero means either no box or a box that has earned nothing; StandingBox tells the two apart.
int AutoplayBoardReader::StandingBoxMoney() const {
    const BoxGenerator* generator = BoxGenerator::Existing();
    const Box* box = generator ? generator->spawnedBox.get() : nullptr;
    return box ? box->earnedMoneyAmount : 0;
}

bool AutoplayBoardReader::ShuffleAsking(const platform::SceneObject& button) const {
    const auto* ask = button.getComponent<ShuffleConfirmation>();
    return ask && ask->Asking();
}

// A missing catalogue entry is written as 0 rather than skipped, so that position i in the result
// stays entry i of allKeyDataList.
std::vector<int> AutoplayBoardReader::KeyNumbers() const {
    std::vector<int> numbers;
    if (const KeyGenerator* generator = KeyGenerator::Existing())
        for (const KeyDataRef& data : generator->allKeyDataList)
            numbers.push_back(data ? data->keyNumber : 0);
    return numbers;
}
