// The app's moments as the window reports them: the background pauses, coming back resumes,
// closing quits; the debug console's key; the advert card in front of the game.
#include "WindowTestSupport.h"
#include "engine/LocalAdverts.h"
#include "platform/Adverts.h"
#include "platform/Analytics.h"
#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/DebugConsole.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"

namespace {

using kktest::WindowedGame;

// Counts what the app tells the scene.
class MomentRecorder : public platform::Cloneable<MomentRecorder> {
  public:
    // Static because the scene factory creates the recorder and the tests never get a pointer to
    // it. The lists therefore outlive each game and have to be emptied by hand.
    static inline std::vector<bool> pauses;
    static inline int presses = 0;
    void onApplicationPause(bool paused) override { pauses.push_back(paused); }
    // Polled once per frame, so this counts frames in which a press began as the scene sees it,
    // not SDL events.
    void update() override {
        if (platform::input().pointerDown()) ++presses;
    }
};

// The smallest scene the window can run: one tagged main camera and the recorder. The objects are
// made inside the callback, not at registration.
void recorderScene(platform::Scenes& scenes) {
    scenes.registerScene(0, "Moments", [] {
        auto camera = platform::scenes().createObject("Main Camera");
        camera->setTag(platform::Camera::kMainCameraTag);
        camera->setPosition({0.0f, 0.0f, -10.0f});
        camera->addComponent<platform::Camera>();
        platform::scenes().createObject("Recorder")->addComponent<MomentRecorder>();
    });
}

class WindowMoments : public testing::Test {
  protected:
    void SetUp() override {
        MomentRecorder::pauses.clear();
        MomentRecorder::presses = 0;
    }
};

// One row of the table: events are sent one per frame, in order, and pauses is the full list of
// reports expected after the last one.
struct Moment {
    const char* name;
    std::vector<Uint8> events;
    std::vector<bool> pauses;  // what the scene hears
};

// Each row runs in a new game. In the third row the focus loss reports true, minimising adds
// nothing, restoring adds nothing because focus is still away, and regaining focus reports false,
// which gives {true, false}.
TEST_F(WindowMoments, BackgroundPausesAndComingBackResumes) {
    KK_REQUIRE_DISPLAY();
    const Moment moments[] = {
        {"focus lost, then back",
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
         {true, false}},
        {"minimised, then restored",
         {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
         {true, false}},
        {"minimised while unfocused: one pause, one resume",
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
          SDL_WINDOWEVENT_FOCUS_GAINED},
         {true, false}},
        {"restored while still unfocused stays paused",
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
         {true}},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.name);
        // Cleared before the game is built, so a stray report during start-up or the first frame
        // would also fail the comparison.
        MomentRecorder::pauses.clear();
        WindowedGame game(1, recorderScene);
        game.frame();
        for (Uint8 e : m.events) {
            game.pushWindowEvent(e);
            game.frame();
        }
        EXPECT_EQ(MomentRecorder::pauses, m.pauses);
    }
}

// In the background nothing of the pointer or the keyboard reaches the game; a shown window
// that lost the focus takes it back with the player's press, which then plays.
TEST_F(WindowMoments, PressesInTheBackgroundAreNotPlayed) {
    KK_REQUIRE_DISPLAY();
    struct Case {
        const char* name;
        Uint8 away;
        int presses;               // presses the game sees of the one made while away
        std::vector<bool> pauses;  // what the scene hears
    };
    for (const Case& c : {Case{"hidden", SDL_WINDOWEVENT_HIDDEN, 0, {true}},
                          Case{"minimised", SDL_WINDOWEVENT_MINIMIZED, 0, {true}},
                          Case{"shown, unfocused", SDL_WINDOWEVENT_FOCUS_LOST, 1, {true, false}}}) {
        SCOPED_TRACE(c.name);
        MomentRecorder::pauses.clear();
        MomentRecorder::presses = 0;
        WindowedGame game(1, recorderScene);
        game.frame();
        game.pushWindowEvent(c.away);
        game.frame();
        game.pushMouse(SDL_MOUSEBUTTONDOWN, {200.0f, 300.0f});
        game.pushKey(SDL_KEYDOWN, SDLK_SPACE);
        game.frame();
        game.pushMouse(SDL_MOUSEBUTTONUP, {200.0f, 300.0f});
        game.pushKey(SDL_KEYUP, SDLK_SPACE);
        game.frame();
        EXPECT_EQ(MomentRecorder::presses, c.presses);
        EXPECT_EQ(MomentRecorder::pauses, c.pauses);
    }
}

TEST_F(WindowMoments, ClosingTheWindowEndsTheRun) {
    KK_REQUIRE_DISPLAY();
    WindowedGame game(1, recorderScene);
    EXPECT_TRUE(game.frame());
    game.pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_FALSE(game.frame());
}

// No button-up event is ever sent, so only the focus loss can end the press.
TEST_F(WindowMoments, PressHeldWhenTheWindowLosesFocusIsLetGo) {
    KK_REQUIRE_DISPLAY();
    WindowedGame game(1, recorderScene);
    game.pushMouse(SDL_MOUSEBUTTONDOWN, {200.0f, 300.0f});
    game.frame();
    EXPECT_TRUE(platform::input().pointerHeld());
    game.pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    game.frame();
    EXPECT_FALSE(platform::input().pointerHeld());
}

TEST_F(WindowMoments, BackquoteShowsAndHidesTheConsole) {
    KK_REQUIRE_DISPLAY();
    WindowedGame game(1, recorderScene);
    platform::debugConsole().initialize();
    // The first keystroke must show the console and the second hide it. Down and up are queued
    // together, so one frame handles a whole keystroke, which must toggle once.
    for (bool expected : {true, false}) {
        game.pushKey(SDL_KEYDOWN, SDLK_BACKQUOTE);
        game.pushKey(SDL_KEYUP, SDLK_BACKQUOTE);
        game.frame();
        EXPECT_EQ(platform::debugConsole().isVisible(), expected);
    }
}

TEST_F(WindowMoments, AdvertCardTakesThePointerUntilClosed) {
    KK_REQUIRE_DISPLAY();
    WindowedGame game(1, recorderScene);
    // The current options are copied and written back with one field changed, so the other
    // settings stay as the engine had them.
    engine::LocalAdvertsOptions o = game.host().engine().local().adverts().options();
    o.minSecondsBetween = 0.0;
    game.host().engine().local().adverts().setOptions(o);
    game.frame();
    platform::analytics().levelCompleted(1);
    ASSERT_TRUE(platform::adverts().isShowing());

    const glm::vec2 screen(game.window().drawableSize());
    // The card is laid out for 540 by 960 and scaled by the tighter side: a 1080 by 960 drawable
    // gives min(2, 1) = 1. The scale must match the drawn card for the tap below to hit its
    // button.
    const float scale = std::min(screen.x / 540.0f, screen.y / 960.0f);
    // A tap beside the card's controls does not reach the game and leaves the card up.
    game.tapWithMouse({screen.x * 0.5f, screen.y * 0.5f});
    game.frames(5);
    EXPECT_EQ(MomentRecorder::presses, 0);
    EXPECT_TRUE(platform::adverts().isShowing()) << "the card waits for the player in the window";
    // A tap on "Continue" closes it; the next tap is the game's again.
    game.tapWithMouse(AdvertCardView::continueRect(screen, scale).center());
    EXPECT_FALSE(platform::adverts().isShowing());
    // The tap that closes the card must not leak through to the scene as well.
    EXPECT_EQ(MomentRecorder::presses, 0);
    game.tapWithMouse({screen.x * 0.5f, screen.y * 0.5f});
    EXPECT_EQ(MomentRecorder::presses, 1);
}

}  // namespace
