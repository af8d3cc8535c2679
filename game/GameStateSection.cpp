#include "game/GameStateSection.h"

#include <algorithm>
#include <string>

#include "board/Grid.h"
#include "board/InputManager.h"
#include "board/KeySlot.h"
#include "economy/Box.h"
#include "economy/BoxGenerator.h"
#include "economy/CurrencyManager.h"
#include "economy/KeyGenerator.h"
#include "economy/ShuffleConfirmation.h"
#include "model/GameModel.h"
#include "platform/SceneObject.h"
#include "platform/StateSections.h"
#include "platform/Widgets.h"
#include "presentation/NewKindBanner.h"
#include "ui/GamePanelView.h"
#include "ui/MoneyPanelView.h"
#include "ui/ViewManager.h"

namespace {

using nlohmann::json;

json slots(const Grid& grid, const rules::Board& board) {
    // A slot's selected list keeps the keys that dropped back after a move until the next
    // selection; only the input manager's selected slot has a run picked up.
    const InputManager* input = InputManager::Existing();
    const KeySlot* picked = input ? input->selectedKeySlot.get() : nullptr;
    json out = json::array();
    for (size_t i = 0; i < grid.allKeySlotList.size(); ++i) {
        const KeySlot* slot = grid.allKeySlotList[i].get();
        if (!slot) {
            out.push_back(nullptr);
            continue;
        }
        const bool completed =
            std::any_of(grid.completedKeySlotList.begin(), grid.completedKeySlotList.end(),
                        [slot](const auto& c) { return c.get() == slot; });
        // Bought and keys as decided (what the save holds), whatever still flies on screen.
        const bool held = i < board.slots.size();
        out.push_back({{"unlocked", held ? board.slots[i].unlocked : slot->isUnlocked},
                       {"available", slot->IsAvailable()},
                       {"completed", completed},
                       {"keys", held ? board.slots[i].kinds : slot->KeyIndexList()},
                       {"selected", slot == picked ? slot->selectedKeys.size() : 0}});
    }
    return out;
}

// The box beside the board, its waiting locks as decided: none from the moment its last lock
// is filled, while it opens (the save then holds it no longer).
json box(const rules::GameState& state, const BoxGenerator& generator) {
    const Box* shown = generator.spawnedBox.get();
    if (!shown) return nullptr;
    const rules::StandingBox& standing = state.boxes.box;
    json locks = json::array();
    if (standing.present)
        for (int kind : standing.lockKinds)
            if (kind >= 0 && kind < static_cast<int>(state.terms.keyNumbers.size()))
                locks.push_back(state.terms.keyNumbers[static_cast<size_t>(kind)]);
    return {{"predefined", standing.present ? standing.predefined : shown->isPreDefinedBox},
            {"money", standing.present ? standing.money : shown->earnedMoneyAmount},
            {"locks", locks},
            {"rewardsLeft", shown->RewardsLeft()}};
}

}  // namespace

json GameStateSection::Collect() {
    using namespace CurrencySystem;
    json out = json::object();
    const GameModel* model = GameModel::Existing();
    static const rules::GameState kNone;
    const rules::GameState& state = model ? model->State() : kNone;
    if (Grid* grid = Grid::Existing())
        out["slots"] = slots(*grid, model && model->HoldsBoard() ? state.board : rules::Board{});
    if (const NewKindBanner* banner = NewKindBanner::Existing()) {
        // The key number on the new-kind banner now (null while none shows), and the kinds
        // whose banner waits (for the tutorial's end, or for the one showing).
        const int shown = banner->ShowingKeyNumber();
        out["newKindBanner"] = shown > 0 ? json(shown) : json(nullptr);
        out["newKindBannersWaiting"] = banner->Waiting();
    }
    if (CurrencyManager* c = CurrencyManager::Existing())
        out["balances"] = {{"Dollar", c->GetAmount(CurrencyType::Soft, SoftCurrencyType::Dollar,
                                                   HardCurrencyType::Null)},
                           {"Gem", c->GetAmount(CurrencyType::Hard, SoftCurrencyType::Null,
                                                HardCurrencyType::Gem)}};
    if (auto* vm = Kestrune::UIViewManager::ViewManager::Existing()) {
        if (MoneyPanelView* money = vm->GetView<MoneyPanelView>().get()) {
            out["getKeyPrice"] = money->getKeyPriceText ? money->getKeyPriceText->text() : "";
            // What the wallet shows: behind "balances" while won coins are still flying to it.
            out["walletShows"] = money->ShownSoftBalance();
        }
        if (GamePanelView* panel = vm->GetView<GamePanelView>().get()) {
            out["getKeyInteractable"] = panel->getKeyButton && panel->getKeyButton->interactable();
            out["shuffleShown"] =
                panel->shuffleButton && panel->shuffleButton->object().activeInHierarchy();
            const ShuffleConfirmation* confirm =
                panel->shuffleButton
                    ? panel->shuffleButton->object().getComponent<ShuffleConfirmation>()
                    : nullptr;
            out["shuffleAsking"] = confirm && confirm->Asking();
            if (confirm && confirm->hint) {
                // The words the player reads: the designer's line break only lays them out.
                std::string words = confirm->hint->text();
                std::replace(words.begin(), words.end(), '\n', ' ');
                out["shuffleHint"] = words;
            }
        }
    }
    if (BoxGenerator* generator = BoxGenerator::Existing()) {
        out["box"] = box(state, *generator);
        out["predefinedBoxIndex"] = state.boxes.predefinedBoxIndex;
        out["algorithmBoxCount"] = state.boxes.generatedBoxByAlgorithmCount;
    }
    if (KeyGenerator* keys = KeyGenerator::Existing()) {
        const rules::KeyProgression progression = keys->DecidedProgression();
        out["unlockedKeyNumber"] = progression.unlockedKeyNumber;
        out["minSpawnableKeyIndex"] = progression.minSpawnableKeyIndex;
    }
    return out;
}

void GameStateSection::awake() {
    platform::stateSections().add(kSectionName, &GameStateSection::Collect);
}

void GameStateSection::onDestroy() {
    platform::stateSections().remove(kSectionName);
}
