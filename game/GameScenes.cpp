#include "game/GameScenes.h"

#include <algorithm>
#include <exception>
#include <string>

#include "autoplay/AutoplayView.h"
#include "autoplay/SensiblePlayerPolicy.h"
#include "board/BoardContent.h"
#include "board/BoardSceneBuilder.h"
#include "board/Grid.h"
#include "board/InputManager.h"
#include "board/KeySlot.h"
#include "economy/EconomyContent.h"
#include "economy/EconomySceneBuilder.h"
#include "economy/KeyGenerator.h"
#include "economy/ShuffleConfirmation.h"
#include "flow/FPSDisplay.h"
#include "flow/GameCamera.h"
#include "flow/GameManager.h"
#include "flow/KestruneConfig.h"
#include "flow/LevelGenerator.h"
#include "flow/LevelManagerSOMode.h"
#include "flow/LevelManagerSceneMode.h"
#include "flow/LevelPanelsContent.h"
#include "flow/LevelsContent.h"
#include "flow/LostPanelView.h"
#include "flow/PanelsContent.h"
#include "flow/PanelsSceneBuilder.h"
#include "flow/ScreenShapeLayout.h"
#include "flow/SettingsSceneBuilder.h"
#include "flow/SoModeLevelSetupHandler.h"
#include "flow/WinPanelView.h"
#include "foundation/DontDestroyOnLoad.h"
#include "foundation/SaveManager.h"
#include "game/AutoplayBoardReader.h"
#include "game/DevStateSection.h"
#include "game/FlowStateSection.h"
#include "game/GameStateSection.h"
#include "game/OnboardingStateSection.h"
#include "game/ServicesStateSection.h"
#include "model/GameModel.h"
#include "onboarding/OnboardingManager.h"
#include "onboarding/OnboardingSceneBuilder.h"
#include "onboarding/TutorialContent.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/Widgets.h"
#include "presentation/BalanceChangeFeedback.h"
#include "presentation/CameraContent.h"
#include "presentation/MergeButtonCue.h"
#include "presentation/PresentationContent.h"
#include "presentation/PresentationSceneBuilder.h"
#include "presentation/PriceTag.h"
#include "presentation/SFXManager.h"
#include "presentation/ScreenAnchoredPlace.h"
#include "services/AnalyticsSettings.h"
#include "services/InterstitialHandler.h"
#include "services/RemoteConfigData.h"
#include "services/ServiceStartScene.h"
#include "services/Tracker.h"
#include "ui/GamePanelView.h"
#include "ui/MoneyPanelView.h"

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

// Stops a start whose designer data is wrong, naming the file and field.
void contentFailure(const char* what, const std::exception& e) {
    platform::logError(std::string(what) + e.what());
    platform::application().quit(kExitContentError);
}

// A level manager on an object of its own, inactive until the game manager chooses its mode.
template <class T>
T& levelManagerObject(const char* name) {
    platform::Ref<platform::SceneObject> o = platform::scenes().createObject(name);
    o->setActive(false);
    return o->addComponent<T>();
}

// What the advert cadence needs to know of play: whether the tutorial runs, and whether the
// board is at rest (nothing lifted, no slot moving or merging).
Kestrune::Ads::InterstitialHandler::PlayMoment playMoment() {
    Kestrune::Ads::InterstitialHandler::PlayMoment m;
    if (const OnboardingManager* tutorial = OnboardingManager::Existing())
        m.tutorialRunning = tutorial->IsRunning();
    if (const InputManager* input = InputManager::Existing(); input && input->selectedKeySlot)
        m.boardAtRest = false;
    if (const Grid* grid = Grid::Existing())
        for (const auto& ref : grid->allKeySlotList)
            if (const KeySlot* slot = ref.get();
                slot && (!slot->isAvailable || slot->IsMerging() || slot->IsMoving()))
                m.boardAtRest = false;
    return m;
}

// The managers that outlive the scene loads: the save facade, the remote records, the game
// manager with both level managers. The game manager's start opens the game (or level) scene.
void buildManagersScene() {
    platform::Scenes& scenes = platform::scenes();
    KestruneConfig config;
    LevelsContent levels;
    Kestrune::Ads::InterstitialHandler::Options interstitial;
    platform::Ref<platform::SceneObject> remote = scenes.createObject("RemoteConfigData");
    remote->setActive(false);
    auto& remoteData = remote->addComponent<Kestrune::RemoteConfig::RemoteConfigData>();
    try {
        config = KestruneConfig::Load();
        levels = LevelsContent::Load();
        remoteData.LoadDefaults();
        interstitial = Kestrune::Ads::InterstitialHandler::LoadOptions();
        Kestrune::Analytics::AnalyticsSettings::Check();
    } catch (const std::exception& e) {
        contentFailure("The managers scene cannot be built: ", e);
        return;
    }
    remote->setActive(true);  // reads the remote records

    platform::Ref<platform::SceneObject> managers = scenes.createObject("Managers");
    managers->addComponent<Kestrune::Core::DontDestroyOnLoad>();
    managers->addComponent<Kestrune::SaveManager::SaveManager>();
    managers->addComponent<FlowStateSection>();
    managers->addComponent<ServicesStateSection>();

    platform::Ref<platform::SceneObject> interObject = scenes.createObject("InterstitialHandler");
    interObject->setActive(false);
    auto& handler = interObject->addComponent<Kestrune::Ads::InterstitialHandler>();
    handler.SetOptions(interstitial);
    handler.SetPlayWatch(playMoment);
    interObject->setActive(true);

    auto& soMode = levelManagerObject<Managers::LevelManagerSOMode>("LevelManagerSOMode");
    soMode.allLevels = levels.BuildTemplates();
    auto& sceneMode = levelManagerObject<Managers::LevelManagerSceneMode>("LevelManagerSceneMode");
    for (const auto& level : levels.levels) sceneMode.levelNames.push_back(level.name);

    platform::Ref<platform::SceneObject> gmObject = scenes.createObject("GameManager");
    gmObject->setActive(false);
    auto& gm = gmObject->addComponent<Managers::GameManager>();
    gm.SetKestruneConfig(config);
    gm.lmSoMode = soMode.ref<Managers::LevelManagerSOMode>();
    gm.lmSceneMode = sceneMode.ref<Managers::LevelManagerSceneMode>();
    // The frame-rate overlay rides on the game manager's object, on exactly when configured.
    gmObject->addComponent<FPSDisplay>().setEnabled(config.fpsDisplayEnabled);
    gmObject->setActive(true);
}

// Every designer file the game scene is made from, read and checked before anything is built,
// so that a wrong file leaves no half-built board behind.
struct GameSceneContent {
    EconomyContent economy;
    BoardContent board;
    PanelsContent panels;
    LevelPanelsContent levelPanels;
    LevelsContent levels;
    PresentationContent presentation;
    CameraContent camera;
    TutorialContent tutorial;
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
    c.levelPanels = LevelPanelsContent::Load();
    c.levels = LevelsContent::Load();
    c.tutorial = TutorialContent::Load();
    c.presentation = PresentationContent::Load(cameraFacing(c.board));
    c.camera = CameraContent::Load();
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

void bindLevelButtons(const LevelPanelsSceneParts& panels, const GameSceneContent& content) {
    const AudioClipList& clips = content.presentation.sounds;
    if (WinPanelView* win = panels.winPanel.get())
        if (auto* b = win->object().getComponentInChildren<platform::Button>(true))
            bindClickSound(*b, content.levelPanels.winNextLevelButton.clickSound, clips);
    if (LostPanelView* lost = panels.lostPanel.get()) {
        for (platform::Button* b : lost->object().getComponentsInChildren<platform::Button>(true)) {
            const bool reload = b->object().name() == "ReloadLevelButton";
            bindClickSound(*b,
                           reload ? content.levelPanels.lostReloadLevelButton.clickSound
                                  : content.levelPanels.lostNextLevelButton.clickSound,
                           clips);
        }
    }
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
        // The button asks for a second tap before a player's first shuffle.
        const platform::Ref<ShuffleConfirmation> confirm =
            b->object().getComponent<ShuffleConfirmation>()
                ? b->object().getComponent<ShuffleConfirmation>()->ref<ShuffleConfirmation>()
                : platform::Ref<ShuffleConfirmation>();
        b->onClick.addListener([confirm] {
            if (ShuffleConfirmation* c = confirm.get())
                c->Press();
            else
                KeyGenerator::I().StartShuffle();
        });
        bindClickSound(*b, content.panels.shuffleButton.clickSound, content.presentation.sounds);
    }
}

// The settings button and screen; the developer section follows the configuration's debug switch.
// Returns the settings button.
platform::Ref<platform::Button> buildGameSettings(const CameraContent& camera,
                                                  const CameraRigParts& rig) {
    SettingsSceneInput in;
    const Managers::GameManager* gm = Managers::GameManager::Existing();
    const KestruneConfig* config = gm ? gm->GetKestruneConfig() : nullptr;
    // The same switch as the debug console's: a player's build shows neither.
    in.debugToolsEnabled = config && config->DeveloperToolsOn();
    // A player who never touched the switches starts with the remote settings' values.
    if (const auto* remote = Kestrune::RemoteConfig::RemoteConfigData::Existing()) {
        in.soundsOnAtFirstStart = remote->settingsOptions.value.isSoundEnabledOnStart;
        in.hapticsOnAtFirstStart = remote->settingsOptions.value.isHapticEnabledOnStart;
    }
    in.gameVirtualCam = rig.gameCam;
    in.camera = &camera;
    if (gm)
        if (FPSDisplay* fps = gm->object().getComponent<FPSDisplay>())
            in.fpsDisplay = fps->ref<FPSDisplay>();
    SettingsSceneParts settings = buildSettings(in);
    auto& dev = platform::scenes().createObject("DevState")->addComponent<DevStateSection>();
    dev.screen = settings.screen;
    dev.panel = settings.testPanel;
    dev.overlay = in.fpsDisplay;
    return settings.settingsButton;
}

// The board and the box stay clear of every label and button over the playing screen.
void keepFramingClearOf(const CameraRigParts& rig,
                        std::vector<const platform::Component*> widgets) {
    platform::VirtualCamera* cam = rig.gameCam.get();
    CameraFraming* framing = cam ? cam->object().getComponent<CameraFraming>() : nullptr;
    if (!framing) return;
    for (const platform::Component* w : widgets)
        if (w)
            if (auto* rect = w->object().getComponent<platform::RectTransform>())
                framing->keepClearOf.push_back(rect->ref<platform::RectTransform>());
}

// The landscape layout of the playing screen, where the content gives one.
void buildScreenShapeLayout(const PanelsContent::LandscapeLook& look, const BoardSceneParts& board,
                            const EconomySceneParts& economy, const CameraRigParts& rig) {
    if (!look.present) return;
    platform::Scenes& scenes = platform::scenes();
    auto& layout = scenes.createObject("ScreenShapeLayout")->addComponent<ScreenShapeLayout>();
    // Hidden widgets too (the shuffle button shows only when a shuffle is offered).
    const std::vector<platform::RectTransform*> rects =
        scenes.findObjectsOfType<platform::RectTransform>(true);
    for (const PanelsContent::LandscapeLook::Widget& w : look.widgets) {
        const auto named = std::find_if(rects.begin(), rects.end(), [&](const auto* r) {
            return r->object().name() == w.name;
        });
        platform::RectTransform* rect = named == rects.end() ? nullptr : *named;
        if (!rect) {
            platform::logWarning("The landscape layout finds no widget " + w.name);
            continue;
        }
        ScreenShapeLayout::Widget widget;
        widget.rect = rect->ref<platform::RectTransform>();
        widget.landscape = {w.place.anchor, w.place.anchor, w.place.position, w.place.size};
        layout.widgets.push_back(widget);
    }
    layout.boxPlace = layout.worldPlaces.size();
    layout.worldPlaces.push_back({economy.boxGamePoint, look.boxPlace, glm::vec3(0.0f)});
    layout.worldPlaces.push_back({economy.boxSpawnPoint, look.boxSpawn, glm::vec3(0.0f)});
    layout.worldPlaces.push_back({economy.boxOutPoint, look.boxOut, glm::vec3(0.0f)});
    if (platform::VirtualCamera* cam = rig.gameCam.get())
        if (CameraFraming* framing = cam->object().getComponent<CameraFraming>();
            framing && !framing->framedBoxes.empty()) {
            // The box is the last of the boxes the game camera frames.
            layout.framing = framing->ref<CameraFraming>();
            layout.framedBox = framing->framedBoxes.size() - 1;
        }
    if (platform::SceneObject* target = rig.target.get())
        layout.worldPlaces.push_back(
            {rig.target, target->position() + look.cameraShift, glm::vec3(0.0f)});
    layout.table = board.ground;
    layout.landscapeTableWidth = look.tableWidth;
}

// The game scene (asset mode: build index 2, its level built by the level manager) or the
// scene of level index `levelIndex` (scene mode: build index levelIndex + 2, its own level).
void buildGameScene(int levelIndex) {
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

    // The game's state first: the balances, the generators and the grid fill it as they load.
    scenes.createObject("GameModel")->addComponent<GameModel>();
    // The economy next: the slots read the key catalogue when they are created.
    EconomySceneParts economy = buildEconomy(content.economy, nullptr);
    BoardSceneParts board = buildBoard(content.board);
    if (economy.keyGenerator) economy.keyGenerator->SetEmptyKeyGo(board.keyTemplate);

    PanelsSceneParts hud = buildPanels(content.panels);
    bindButtons(hud, content);
    if (economy.keyGenerator && hud.moneyPanel)
        hud.moneyPanel->getKeyPrice = economy.keyGenerator->getKeyPrice;

    LevelPanelsSceneParts levelPanels = buildLevelPanels(hud, content.levelPanels);
    bindLevelButtons(levelPanels, content);

    const PresentationSceneParts presentation = buildPresentation(content.presentation);
    if (platform::SceneObject* comboPlace = presentation.comboFeedBackSpawnTr.get())
        comboPlace->addComponent<ScreenAnchoredPlace>().area = hud.comboBannerPlace;
    buildBoardPresentation(board);
    if (hud.mergeButton) hud.mergeButton->object().addComponent<MergeButtonCue>();
    if (hud.moneyPanel) {
        auto& spending = hud.moneyPanel->object().addComponent<BalanceChangeFeedback>();
        spending.balanceText = hud.moneyPanel->softCurrencyText;
        spending.balanceIcon = hud.moneyPanel->softCurrencyImage;
    }
    if (platform::Label* price = hud.getKeyPriceText.get(); price && price->object().parent()) {
        platform::SceneObject& tag = *price->object().parent();
        auto& look = tag.addComponent<PriceTag>();
        look.text = hud.getKeyPriceText;
        if (platform::SceneObject* coin = tag.findChild("GetKeyPriceIcon"))
            if (auto* image = coin->getComponent<platform::Image>())
                look.icon = image->ref<platform::Image>();
    }
    CameraRigParts rig =
        buildGameCamera(content.camera, content.board.camera.fieldOfView, board, economy, hud);
    const platform::Ref<platform::Button> settingsButton = buildGameSettings(content.camera, rig);
    keepFramingClearOf(rig, {levelPanels.levelText.get(), settingsButton.get()});
    if (CameraFraming* framing =
            rig.gameCam ? rig.gameCam->object().getComponent<CameraFraming>() : nullptr)
        framing->keepClearOf.push_back(hud.comboBannerPlace);
    buildScreenShapeLayout(content.panels.landscape, board, economy, rig);

    // The level's decoration goes under the level parent.
    platform::Ref<platform::SceneObject> levelParent = scenes.createObject("Level");
    auto& generator =
        scenes.createObject("LevelGenerator")->addComponent<Managers::LevelGenerator>();
    generator.levelParent = levelParent;
    const Managers::GameManager* gm = Managers::GameManager::Existing();
    if (gm && gm->SceneMode()) {
        std::vector<GameLevelData> templates = content.levels.BuildTemplates();
        if (levelIndex >= 0 && levelIndex < static_cast<int>(templates.size()))
            generator.GenerateLevel(templates[static_cast<size_t>(levelIndex)]);
    }
    scenes.createObject("SoModeLevelSetupHandler")->addComponent<SoModeLevelSetupHandler>();

    // A fresh game starts the first-play tutorial.
    buildOnboarding({hud.canvas, hud.viewManager, hud.getKeyButton, hud.mergeButton}, board,
                    content.tutorial);
    platform::scenes().createObject("OnboardingState")->addComponent<OnboardingStateSection>();

    scenes.createObject("Tracker")->addComponent<Tracking::Tracker>();
    scenes.createObject("GameState")->addComponent<GameStateSection>();
}

}  // namespace

void registerGameScenes(platform::Scenes& scenes) {
    scenes.registerScene(kStartScene, "ServiceStart", buildStartScene);
    scenes.registerScene(kManagersScene, "Managers", buildManagersScene);
    // Scene mode plays level index i in the scene at build index i + 2; the first is also the
    // game scene of asset mode.
    int levelCount = 1;
    try {
        levelCount = static_cast<int>(LevelsContent::Load().levels.size());
    } catch (const std::exception& e) {
        platform::logError(std::string("The level scenes cannot be registered: ") + e.what());
    }
    scenes.registerScene(kGameScene, "Game", [] { buildGameScene(0); });
    for (int i = 1; i < levelCount; ++i)
        scenes.registerScene(kGameScene + i, "Level" + std::to_string(i + 1),
                             [i] { buildGameScene(i); });
    // The autoplay reads the game through the board reader, knowing nothing of its objects.
    AutoplayView::Install(std::make_shared<AutoplayBoardReader>());
    registerAutoplayPolicy();
}
