/*
 * Routes SDL events either into the game's input state or into the caller's AppEvents. Mouse and
 * finger events become drawable pixels and pass through pointer(), which checks the pause, then
 * the interceptor, and then hands them to the game. Window and app events change the focus and
 * minimised flags first and call updatePause() after, so a pause is reported once per change and
 * drops whatever was held.
 */
#include "frontend/window/InputMapper.h"

#include <SDL.h>

#include "engine/InputState.h"
#include "frontend/window/KeyMap.h"
#include "frontend/window/SdlWindow.h"

// Scales by the drawable's size over the window's and flips y: with an 800x600 window and a
// 1600x1200 drawable, (100, 50) becomes (200, 1100).
glm::vec2 InputMapper::toScreen(float x, float y) const {
    const glm::vec2 w = window_.windowSize();
    const glm::vec2 d = window_.drawableSize();
    return {x * d.x / w.x, (w.y - y) * d.y / w.y};
}

// Undoes toScreen(): with the same sizes, (200, 1100) gives 1100 * 600 / 1200 = 550, and 600 - 550
// puts y back at 50.
glm::vec2 InputMapper::toWindow(glm::vec2 p) const {
    const glm::vec2 w = window_.windowSize();
    const glm::vec2 d = window_.drawableSize();
    return {p.x * w.x / d.x, w.y - p.y * w.y / d.y};
}

void InputMapper::askForFocus() {
    // A display without a window manager gives the focus to nobody: the window takes it
    // itself (the focus event that follows resumes the game).
    SDL_SetWindowInputFocus(window_.handle());
}

void InputMapper::pointer(PointerKind kind, glm::vec2 p, AppEvents& out) {
    if (paused()) {
        // In the background the game is paused and sees nothing of the pointer. A press on the
        // window while it is shown is the player coming back: it takes the focus and plays, so
        // a click that focuses the window never has to be made twice.
        if (kind != PointerKind::Press || minimized_) return;
        askForFocus();
        // Set without waiting for SDL's focus event, so that this same press can go on to the
        // game. When the event comes, updatePause() finds no change and reports nothing.
        focused_ = true;
        updatePause(out);
        if (paused()) return;
    }
    if (interceptor_ && interceptor_(kind, p)) {
        // Something came up over the game mid-press: the game's finger lifts now, so its next
        // press counts as a press.
        if (gameHeld_) input_.releasePointer(p);
        // Cleared so that the finger's real lift, arriving later, is not released a second time.
        gameHeld_ = false;
        return;
    }
    switch (kind) {
        case PointerKind::Press:
            input_.movePointer(p);
            input_.pressPointer(p);
            gameHeld_ = true;
            break;
        case PointerKind::Move:
            input_.movePointer(p);
            break;
        case PointerKind::Release:
            // A lift whose press the interceptor kept, or that a pause already let go, is not
            // passed on.
            if (gameHeld_) input_.releasePointer(p);
            gameHeld_ = false;
            break;
    }
}

void InputMapper::updatePause(AppEvents& out) {
    // Losing the focus and then being minimised is one pause; out.pause is left as it was when
    // nothing changed.
    if (paused() == reportedPaused_) return;
    reportedPaused_ = paused();
    if (reportedPaused_) {
        input_.releaseAll();
        // Forgetting the finger and the button makes handle() drop their late release events, as
        // the game has already been told to let go.
        finger_.reset();
        mouseDown_ = false;
        gameHeld_ = false;
    }
    out.pause = reportedPaused_;
}

void InputMapper::handle(const SDL_Event& e, AppEvents& out) {
    switch (e.type) {
        case SDL_QUIT:
            out.quit = true;
            return;
        case SDL_WINDOWEVENT:
            if (e.window.windowID != window_.id()) return;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    out.quit = true;
                    return;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused_ = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused_ = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    minimized_ = true;
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                    minimized_ = false;
                    if (!focused_) askForFocus();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimized_ = false;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    out.resized = true;
                    break;
                default:
                    break;
            }
            updatePause(out);
            return;
        case SDL_MOUSEBUTTONDOWN:
            // A finger that owns the pointer shuts the mouse out, as a held button does the finger
            // below.
            if (playerIgnored_ || e.button.which == SDL_TOUCH_MOUSEID ||
                e.button.button != SDL_BUTTON_LEFT || finger_)
                return;
            mouseDown_ = true;
            pointer(PointerKind::Press,
                    toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), out);
            return;
        case SDL_MOUSEMOTION:
            if (playerIgnored_ || e.motion.which == SDL_TOUCH_MOUSEID || finger_) return;
            pointer(PointerKind::Move,
                    toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), out);
            return;
        case SDL_MOUSEBUTTONUP:
            if (playerIgnored_ || e.button.which == SDL_TOUCH_MOUSEID ||
                e.button.button != SDL_BUTTON_LEFT || !mouseDown_)
                return;
            mouseDown_ = false;
            pointer(PointerKind::Release,
                    toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), out);
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (playerIgnored_) return;
            const glm::vec2 d = window_.drawableSize();
            // SDL gives finger positions as fractions of the window from the top-left, so the
            // drawable's size alone scales them: (0.25, 0.75) on 1600x1200 is (400, 300).
            const glm::vec2 p(e.tfinger.x * d.x, (1.0f - e.tfinger.y) * d.y);
            const std::int64_t id = static_cast<std::int64_t>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                if (finger_ || mouseDown_) return;  // only the first finger plays
                finger_ = id;
                pointer(PointerKind::Press, p, out);
            } else if (finger_ && *finger_ == id) {
                if (e.type == SDL_FINGERMOTION) {
                    pointer(PointerKind::Move, p, out);
                } else {
                    // Freed for the next touch; a second finger already down stays ignored until
                    // it is put down anew.
                    finger_.reset();
                    pointer(PointerKind::Release, p, out);
                }
            }
            return;
        }
        case SDL_KEYDOWN: {
            if (e.key.repeat) return;
            const platform::KeyCode code = KeyMap::fromSdl(e.key.keysym.sym);
            // Comes before the checks below, so the console key also works while paused or while a
            // script plays.
            if (code == platform::KeyCode::Backquote) out.toggleConsole = true;
            if (playerIgnored_ || paused() || code == platform::KeyCode::None) return;
            input_.holdKey(code);
            return;
        }
        case SDL_KEYUP: {
            const platform::KeyCode code = KeyMap::fromSdl(e.key.keysym.sym);
            // Unlike a press, a release is let through during a pause.
            if (playerIgnored_ || code == platform::KeyCode::None) return;
            input_.releaseKey(code);
            return;
        }
        case SDL_TEXTINPUT:
            if (!playerIgnored_ && !paused()) input_.typeText(e.text.text);
            return;
        case SDL_APP_WILLENTERBACKGROUND:
            minimized_ = true;
            updatePause(out);
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            // Only this flag is cleared: the app stays paused if the focus is still missing.
            minimized_ = false;
            updatePause(out);
            return;
        default:
            return;
    }
}
