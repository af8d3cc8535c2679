/*
 * Gathers the game, level and UI managers' states and the registered views into one JSON object
 * for the state dump. awake registers the static Collect under the section's name and onDestroy
 * removes it; Collect finds the managers anew on each call, and the helpers above it turn enum
 * values into names and a view into its panel entry.
 */
#include "game/FlowStateSection.h"

#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/LostPanelView.h"
#include "flow/UIManager.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/StateSections.h"
#include "platform/Widgets.h"
#include "ui/UIObjectTransition.h"
#include "ui/ViewManager.h"

namespace {

using nlohmann::json;

const char* name(Managers::GameState s) {
    switch (s) {
        case Managers::GameState::Init:
            return "Init";
        // The enumerator is spelled with a dotless i, but the reported name is plain ASCII, so
        // readers of the dump can compare it with "Playing".
        case Managers::GameState::Playıng:
            return "Playing";
        case Managers::GameState::Paused:
            return "Paused";
        case Managers::GameState::Finished:
            return "Finished";
    }
    // Reached only by a value outside the listed enumerators.
    return "Unknown";
}
const char* name(Managers::LevelState s) {
    switch (s) {
        case Managers::LevelState::Init:
            return "Init";
        case Managers::LevelState::Started:
            return "Started";
        case Managers::LevelState::Won:
            return "Won";
        case Managers::LevelState::Lost:
            return "Lost";
    }
    return "Unknown";
}
const char* name(Managers::UIState s) {
    switch (s) {
        case Managers::UIState::Init:
            return "Init";
        case Managers::UIState::Playing:
            return "Playing";
        case Managers::UIState::Won:
            return "Won";
        case Managers::UIState::Lost:
            return "Lost";
    }
    return "Unknown";
}

// A view can be active and still not shown: when its transition says it is hidden while active,
// the entry has active true and shown false. Without a transition, shown equals active and phase
// stays null. Without an image, alpha is reported as 1.
json panel(const Kestrune::UIViewManager::ViewBase& view) {
    const platform::SceneObject& o = view.object();
    const auto* transition = o.getComponent<UIObjectTransition>();
    const auto* image = o.getComponent<platform::Image>();
    const bool active = o.activeInHierarchy();
    json p = {{"active", active},
              {"shown", active && !(transition && transition->IsHiddenWhileActive())},
              {"phase", nullptr},
              {"scale", o.localScale().x},
              {"alpha", image ? image->alpha() : 1.0f}};
    if (transition) p["phase"] = UIObjectTransition::PhaseName(transition->CurrentPhase());
    return p;
}

}  // namespace

json FlowStateSection::Collect() {
    json out = json::object();
    const Managers::GameManager* gm = Managers::GameManager::Existing();
    // Both arms are wrapped as json so that a missing manager becomes a JSON null. A bare name and
    // nullptr would merge into a null char pointer, which cannot be turned into a string.
    out["gameState"] = gm ? json(name(gm->State)) : json(nullptr);
    const Managers::LevelManager* lm = Managers::LevelManager::Existing();
    out["mode"] = lm ? json(lm->ModeName()) : json(nullptr);
    out["levelState"] = lm ? json(name(lm->State)) : json(nullptr);
    // Without a level manager these fields are absent, while mode and levelState above are present
    // as null.
    if (lm) {
        out["levelCounter"] = lm->levelCounter;
        out["currentLevelIndex"] = lm->GetCurrentLevel();
        out["levelNumber"] = lm->levelCounter + 1;
        out["levelCount"] = lm->MaxLevelCount();
        out["levelIndexesToUse"] = lm->LevelIndexesToUse();
        out["levelIndexesToUseAfterLoop"] = lm->LevelIndexesToUseAfterLoop();
        out["levelToLoopFrom"] = Managers::LevelManager::LevelToLoopFrom();
        out["loadedLevel"] = lm->LoadedLevelName();
    }
    const Managers::UIManager* ui = Managers::UIManager::Existing();
    out["uiState"] = ui ? json(name(ui->currentState)) : json(nullptr);
    out["previousUiState"] = ui ? json(name(ui->previousState)) : json(nullptr);
    const platform::Label* levelText = ui ? ui->levelNumberText.get() : nullptr;
    out["levelText"] = levelText ? json(levelText->text()) : json(nullptr);
    // Starts as an object so that a game without a view manager reports {} and not null.
    json panels = json::object();
    json lostText = nullptr;
    if (const auto* vm = Kestrune::UIViewManager::ViewManager::Existing())
        for (const auto& ref : vm->views)
            if (const auto* view = ref.get()) {
                // The object's name is the key, so of two views with the same name only the later
                // one is reported.
                panels[view->object().name()] = panel(*view);
                // Any lost panel with a label sets the text, the last one winning; it stays null
                // when there is none.
                if (const auto* lost = dynamic_cast<const LostPanelView*>(view))
                    if (const platform::Label* l = lost->levelText.get()) lostText = l->text();
            }
    out["lostText"] = lostText;
    out["panels"] = panels;
    return out;
}

void FlowStateSection::awake() {
    // Collect is static, so the callback carries no pointer to this component.
    platform::stateSections().add(kSectionName, &FlowStateSection::Collect);
}

void FlowStateSection::onDestroy() {
    platform::stateSections().remove(kSectionName);
}
