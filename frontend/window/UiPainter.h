#pragma once

#include <glm/glm.hpp>

#include "frontend/window/QuadBatch.h"
#include "frontend/window/SpritePainter.h"
#include "frontend/window/TextPainter.h"

namespace platform {
class Canvas;
class SceneObject;
class Image;
class Button;
class Label;
class InputField;
class Slider;
}  // namespace platform

// Draws the widgets of one root canvas into a batch that is already begun with the matrix of
// the canvas' space (screen pixels, or the world for world-space canvases): rounded panels
// with soft shadows, buttons with a raised face that goes down when pressed and greys out when
// disabled, labels, sprites, sliders and input fields, all with their alpha.
class UiPainter {
  public:
    UiPainter(QuadBatch& batch, TextPainter& text, SpritePainter& sprites)
        : batch_(batch), text_(text), sprites_(sprites) {}

    void drawCanvas(platform::Canvas& canvas, double timeSeconds);

  private:
    void drawObject(platform::SceneObject& object, glm::vec3 offset, float alpha);
    void drawImage(platform::Image& image, const QuadBatch::Corners& c, glm::vec2 size,
                   float alpha);
    // The face's drop while pressed, in the widget's own units (applied to its children too).
    float drawButton(platform::Button& button, platform::Image* image, const QuadBatch::Corners& c,
                     glm::vec2 size, float alpha);
    void drawLabel(platform::Label& label, const QuadBatch::Corners& c, glm::vec2 size,
                   float alpha);
    void drawInputField(platform::InputField& field, bool hasImage, bool hasLabel,
                        const QuadBatch::Corners& c, glm::vec2 size, float alpha);
    void drawSlider(platform::Slider& slider, const QuadBatch::Corners& c, glm::vec2 size,
                    float alpha);
    float cornerRadius(glm::vec2 size) const;

    QuadBatch& batch_;
    TextPainter& text_;
    SpritePainter& sprites_;
    glm::vec2 canvasSize_{0.0f};
    double time_ = 0.0;
};
