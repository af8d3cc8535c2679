/*
 * Smooths the unscaled frame time and shows it as milliseconds and frames per second on a canvas
 * of its own. awake builds the canvas and label, and onEnable and onDisable switch the canvas with
 * the component. update refreshes the average and the text, then Layout copies text, size, colour
 * and alignment to the label, so a changed colour or position shows from the next update.
 */
#include "flow/FPSDisplay.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/Screen.h"
#include "platform/Time.h"

namespace {
constexpr int kOverlaySortOrder = 1000;
}

std::string FPSDisplay::FormatText(float seconds) {
    // A time of zero or less gives 0 fps, and the finite check catches a time so tiny that the
    // division overflows. For example, 0.02 gives "20.0 ms (50 fps)".
    const float fps = seconds > 0.0f ? 1.0f / seconds : 0.0f;
    return fmt::format("{:.1f} ms ({:.0f} fps)", seconds * 1000.0f,
                       std::isfinite(fps) ? fps : 0.0f);
}

void FPSDisplay::awake() {
    // One pixel per canvas unit, so the strip and the font follow the screen's height exactly.
    overlay = platform::scenes().createObject("FPSDisplayOverlay");
    overlay->setLayer(platform::Layers::kUI);
    overlay->setParent(&object(), false);  // lives, and crosses scene loads, with the display
    overlay->addComponent<platform::RectTransform>();
    auto& canvas = overlay->addComponent<platform::Canvas>();
    canvas.setScaleMode(platform::CanvasScaleMode::ConstantPixelSize);
    canvas.setConstantScaleFactor(1.0f);
    canvas.setSortOrder(kOverlaySortOrder);
    platform::Ref<platform::SceneObject> textObj = platform::scenes().createObject("FPSText");
    textObj->setLayer(platform::Layers::kUI);
    textObj->setParent(overlay.get(), false);
    auto& rect = textObj->addComponent<platform::RectTransform>();
    // Anchored to both top corners with a top-left pivot, the strip spans the canvas width and
    // grows downwards from the top edge.
    rect.setAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rect.setPivot({0.0f, 1.0f});
    rect.setAnchoredPosition({0.0f, 0.0f});
    auto& l = textObj->addComponent<platform::Label>();
    l.setBold(true);
    label = l.ref<platform::Label>();
    // Matches the canvas to a component that was disabled before awake, which would otherwise
    // leave it visible.
    overlay->setActive(enabled());
}

void FPSDisplay::onEnable() {
    // The average climbs again from zero: with steady 16 ms frames the first update gives 1.6 ms,
    // shown as 625 fps.
    deltaTime = 0.0f;
    if (overlay) overlay->setActive(true);
}

void FPSDisplay::onDisable() {
    if (overlay) overlay->setActive(false);
}

void FPSDisplay::Layout() {
    platform::Label* l = label.get();
    if (!l) return;
    // Read on each layout so that a resize is followed. A height of 1080 gives 2 * 1080 / 100 = 21
    // pixels in integer division.
    const int h = platform::screen().height();
    const int size = FontSizeFor(h);
    if (auto* rect = l->object().getComponent<platform::RectTransform>())
        rect->setSizeDelta({0.0f, static_cast<float>(size)});
    l->setFontSize(static_cast<float>(size));
    l->setColor(displayColor);
    l->setAlignment(displayPosition);
    l->setText(text);
}

void FPSDisplay::update() {
    // Moves a tenth of the way to the newest frame: an average of 16 ms followed by a 36 ms frame
    // becomes 18 ms. Unscaled time keeps the game speed out of the reading.
    deltaTime += (platform::time().unscaledDeltaTime() - deltaTime) * kSmoothing;
    text = FormatText(deltaTime);
    Layout();
}

std::string FPSDisplay::describe() const {
    return text;
}
