#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Widgets.h"

// The frame-rate overlay: a strip along the top of the screen reading "16.7 ms (60 fps)" from the
// smoothed real frame time. Its text is kept every frame, so a headless run reports it too.
class FPSDisplay : public platform::Cloneable<FPSDisplay> {
  public:
    static constexpr float kSmoothing = 0.1f;

    // Designer-set.
    void SetDisplayColor(glm::vec4 c) { displayColor = c; }
    void SetDisplayPosition(platform::TextAlignment a) { displayPosition = a; }

    const std::string& Text() const { return text; }
    float SmoothedDeltaTime() const { return deltaTime; }
    // "{0:0.0} ms ({1:0.} fps)" of a frame time in seconds.
    static std::string FormatText(float seconds);
    // Font size and strip height of the overlay on a screen of this height, in pixels.
    static int FontSizeFor(int screenHeight) { return 2 * screenHeight / 100; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    std::string describe() const override;

  private:
    void Layout();

    glm::vec4 displayColor{1.0f, 1.0f, 1.0f, 1.0f};
    platform::TextAlignment displayPosition = platform::TextAlignment::UpperLeft;
    float deltaTime = 0.0f;
    std::string text;
    platform::Ref<platform::SceneObject> overlay;  // its own canvas, above every panel
    platform::Ref<platform::Label> label;
};
