#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/InputState.h"
#include "platform/Ref.h"
#include "platform/Widgets.h"

namespace engine {

// Screen widgets at frame stage 2: lays out the root canvases for the screen size, then routes the
// frame's pointer events in order. Hit testing goes through the enabled screen-space root canvases
// front to back (higher sortOrder first, then later in the hierarchy first) and takes the topmost
// widget that catches the pointer: an enabled Image or Label with raycastTarget, or any enabled
// Button, Slider or InputField. The event goes to the nearest Button, Slider or InputField on the
// path from that widget up to its canvas. A click is a press and a release resolving to the same
// button; a slider follows the pointer while pressed; a click on an input field focuses it.
// The focused field takes the frame's typed text; Backspace deletes, Return or Escape ends the
// edit.
class UiSystem final : public platform::UiSystem {
  public:
    void processFrame(const InputState& input);
    // Forgets presses and focus (engine shutdown, scene teardown).
    void reset();

    // Worked out on first use in a frame (most frames nobody asks), for the frame's pointer
    // position.
    bool isPointerOverUi() const override;
    platform::RectTransform* hitTest(glm::vec2 screenPoint) const override;
    bool canClick(const platform::Button& button) const override;
    bool click(platform::Button& button) override;
    platform::InputField* focusedField() const override { return focused_.get(); }
    void focus(platform::InputField* field) override;
    std::vector<platform::Canvas*> canvasesInDrawOrder() const override;
    void layout() override;
    // layout(), when anything it depends on changed since the last one (most frames nothing did).
    void layoutIfChanged();

  private:
    struct Target {
        platform::Button* button = nullptr;
        platform::Slider* slider = nullptr;
        platform::InputField* field = nullptr;
    };
    Target targetAt(glm::vec2 screenPoint) const;
    void dragSlider(platform::Slider& slider, glm::vec2 screenPoint);
    void onPress(glm::vec2 p);
    void onMove(glm::vec2 p);
    void onRelease(glm::vec2 p);
    void editFocused(const InputState& input);

    platform::Ref<platform::Button> pressedButton_;
    platform::Ref<platform::Slider> draggedSlider_;
    platform::Ref<platform::InputField> pressedField_;
    platform::Ref<platform::InputField> focused_;
    glm::vec2 pointer_{0.0f};
    mutable int overUi_ = -1;  // -1: not worked out yet this frame
    std::uint64_t laidOutVersion_ = 0;
    glm::ivec2 laidOutScreen_{0, 0};
    bool laidOut_ = false;
};

}  // namespace engine
