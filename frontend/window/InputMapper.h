#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <optional>

union SDL_Event;
class SdlWindow;
namespace engine {
class InputState;
}

// Turns SDL events into the game's input and the app's moments. Mouse and touch drive the
// primary pointer (the first finger down owns it until it lifts; mice synthesised from touch are
// ignored), in drawable pixels from the bottom-left corner, so high-DPI windows hit where they
// are tapped. Keys go in as held keys, typed text as text input. Losing the focus or being
// minimised or hidden pauses the app (everything held is let go, and nothing of the pointer or
// keyboard reaches the game until it resumes), getting them back resumes it, and closing the
// window is quit. A window shown again asks for the focus; a press on a shown window that has
// none takes it and plays.
class InputMapper {
  public:
    enum class PointerKind { Press, Move, Release };
    // Gets the pointer events first; returning true keeps them from the game (the advert card).
    using PointerInterceptor = std::function<bool(PointerKind, glm::vec2)>;

    struct AppEvents {
        bool quit = false;
        bool toggleConsole = false;
        bool resized = false;
        std::optional<bool> pause;  // set when the app goes to the background or comes back
    };

    InputMapper(engine::InputState& input, const SdlWindow& window)
        : input_(input), window_(window) {}

    void handle(const SDL_Event& event, AppEvents& out);

    // Window coordinates (as SDL's mouse counts them) to the game's screen pixels, and back.
    glm::vec2 toScreen(float windowX, float windowY) const;
    glm::vec2 toWindow(glm::vec2 screen) const;

    void setInterceptor(PointerInterceptor f) { interceptor_ = std::move(f); }
    // A script or the autoplay plays: the real mouse and keyboard are not fed to the game.
    void setPlayerIgnored(bool ignored) { playerIgnored_ = ignored; }
    bool paused() const { return !focused_ || minimized_; }

  private:
    void pointer(PointerKind kind, glm::vec2 p, AppEvents& out);
    void askForFocus();
    void updatePause(AppEvents& out);

    engine::InputState& input_;
    const SdlWindow& window_;
    PointerInterceptor interceptor_;
    bool playerIgnored_ = false;
    bool focused_ = true;
    bool minimized_ = false;
    bool reportedPaused_ = false;
    std::optional<std::int64_t> finger_;
    bool mouseDown_ = false;
    bool gameHeld_ = false;  // the game has seen a press and not yet its release
};
