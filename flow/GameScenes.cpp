#include "flow/GameScenes.h"

#include <exception>
#include <string>

#include "board/BoardContent.h"
#include "board/BoardSceneBuilder.h"
#include "board/Grid.h"
#include "economy/EconomyContent.h"
#include "economy/EconomySceneBuilder.h"
#include "economy/GamePanelView.h"
#include "economy/KeyGenerator.h"
#include "economy/MoneyPanelView.h"
#include "flow/GameSceneOpener.h"
#include "flow/GameStateSection.h"
#include "flow/PanelsContent.h"
#include "flow/PanelsSceneBuilder.h"
#include "flow/SensiblePlayerPolicy.h"
#include "foundation/DontDestroyOnLoad.h"
#include "foundation/SaveManager.h"
#include "onboarding/OnboardingSceneBuilder.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/Widgets.h"
#include "presentation/BalanceChangeFeedback.h"
#include "presentation/MergeButtonCue.h"
#include "presentation/PresentationContent.h"
#include "presentation/PresentationSceneBuilder.h"
#include "presentation/PriceTag.h"
#include "presentation/SFXManager.h"
#include "services/ServiceStartScene.h"
#include "services/Tracker.h"

namespace {

constexpr int kStartScene = 0;
constexpr int kManagersScene = 1;
constexpr int kGameScene = 2;

void buildStartScene() {
    platform::scenes()
        .createObject("ServiceStart")
        ->addComponent<ServiceStartScene>()
        .nextBuildIndex = kManagersScene;
}

// The managers that outlive the scene loads, and the opener of the game scene.
void buildManagersScene() {
    platform::Ref<platform::SceneObject> managers = platform::scenes().createObject("Managers");
    managers->addComponent<Kestrune::Core::DontDestroyOnLoad>();
    managers->addComponent<Kestrune::SaveManager::SaveManager>();
    platform::scenes()
        .createObject("GameSceneOpener")
        ->addComponent<GameSceneOpener>()
        .gameSceneBuildIndex = kGameScene;
}

// Every designer file the game scene is made from, read and checked before anything is built,
// so that a wrong file leaves no half-built board behind.
struct GameSceneContent {
    EconomyContent economy;
    BoardContent board;
    PanelsContent panels;
    PresentationContent presentation;
};

// The camera's rotation as the board's content places it: the pop-ups are turned the same way.
glm::quat cameraFacing(const BoardContent& board) {
    std::shared_ptr<platform::SceneObject> probe =
        platform::scenes().createTemplate("CameraFacing");
    probe->setLocalEulerAngles({board.camera.pitch, 0.0f, 0.0f});
    return probe->localRotation();
}

GameSceneContent loadGameSceneContent() {
    GameSceneContent c;
    c.economy = EconomyContent::Load();
    c.board = BoardContent::Load(static_cast<int>(c.economy.keys.size()));
    c.panels = PanelsContent::Load();
    c.presentation = PresentationContent::Load(cameraFacing(c.board));
    return c;
}

// A click of a button with a designed sound plays it; the clip list must have that entry.
void bindClickSound(platform::Button& button, int clipIndex, const AudioClipList& clips) {
    if (clipIndex < 0) return;
    if (clipIndex >= static_cast<int>(clips.allSounds.size())) {
        platform::logWarning("panels.json: a button's clickSound " + std::to_string(clipIndex) +
                             " is not in sounds.json; the button stays silent");
        return;
    }
    button.onClick.addListener(
        [clipIndex] { SFXManager::I().PlayClipAtPointWithIndex(clipIndex); });
}

void bindButtons(const PanelsSceneParts& hud, const GameSceneContent& content) {
    // Through the accessors, so a click always reaches the live managers of this scene.
    if (platform::Button* b = hud.getKeyButton.get()) {
        b->onClick.addListener([] { KeyGenerator::I().GenerateKeyByButton(); });
        bindClickSound(*b, content.panels.getKeyButton.clickSound, content.presentation.sounds);
    }
    if (platform::Button* b = hud.mergeButton.get()) {
        b->onClick.addListener([] { Grid::I().StartMergeForAllCompletedKeySlot(); });
        bindClickSound(*b, content.panels.mergeButton.clickSound, content.presentation.sounds);
    }
    if (platform::Button* b = hud.shuffleButton.get()) {
        b->onClick.addListener([] { KeyGenerator::I().StartShuffle(); });
        bindClickSound(*b, content.panels.shuffleButton.clickSound, content.presentation.sounds);
    }
}

void buildGameScene() {
    GameSceneContent content;
    try {
        content = loadGameSceneContent();
    } catch (const std::exception& e) {
        // Wrong designer data: say which file and field, and end the start rather than play
        // on a board that is not there.
        platform::logError(std::string("The game scene cannot be built: ") + e.what());
        platform::application().quit(kExitContentError);
        return;
    }
    platform::Scenes& scenes = platform::scenes();

    // The economy first: the slots read the key catalogue when they are created.
    EconomySceneParts economy = buildEconomy(content.economy, nullptr);
    BoardSceneParts board = buildBoard(content.board);
    if (economy.keyGenerator) economy.keyGenerator->SetEmptyKeyGo(board.keyTemplate);

    PanelsSceneParts hud = buildPanels(content.panels);
    bindButtons(hud, content);
    if (economy.keyGenerator) economy.keyGenerator->_gamePanelView = hud.gamePanel;
    if (economy.keyGenerator && hud.moneyPanel)
        hud.moneyPanel->getKeyPrice = economy.keyGenerator->getKeyPrice;

    buildPresentation(content.presentation);
    if (hud.mergeButton) hud.mergeButton->object().addComponent<MergeButtonCue>();
    if (hud.moneyPanel)
        hud.moneyPanel->object().addComponent<BalanceChangeFeedback>().balanceText =
            hud.moneyPanel->softCurrencyText;
    if (platform::Label* price = hud.getKeyPriceText.get(); price && price->object().parent()) {
        platform::SceneObject& tag = *price->object().parent();
        auto& look = tag.addComponent<PriceTag>();
        look.text = hud.getKeyPriceText;
        if (platform::SceneObject* coin = tag.findChild("GetKeyPriceIcon"))
            if (auto* image = coin->getComponent<platform::Image>())
                look.icon = image->ref<platform::Image>();
    }

    // A fresh game starts the first-play tutorial.
    buildOnboarding(hud, board);

    scenes.createObject("Tracker")->addComponent<Tracking::Tracker>();
    scenes.createObject("GameState")->addComponent<GameStateSection>();
}

}  // namespace

void registerGameScenes(platform::Scenes& scenes) {
    scenes.registerScene(kStartScene, "ServiceStart", buildStartScene);
    scenes.registerScene(kManagersScene, "Managers", buildManagersScene);
    scenes.registerScene(kGameScene, "Game", buildGameScene);
    registerAutoplayPolicy();
}
