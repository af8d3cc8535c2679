#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Platform.h"

namespace platform {

class SceneObject;
class Canvas;
class Image;

// Screen widgets live on "screen-space" objects under a Canvas. On that layer a world position
// is a place on the screen in pixels (origin bottom-left): the root canvas puts its object at the
// screen centre scaled by its scale factor, so a child at world position (x, y) is drawn at pixel
// (x, y). Tweens of positions, jumps and scales therefore work on widgets as on any object.

// An axis-aligned rectangle: x, y = lower-left corner.
struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool contains(glm::vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
};

void reportListenerFailure(
    const char* what);  // error log line; the failure ends that listener only

// A list of click/change listeners. addListener returns an id for removeListener. Listeners may
// add or remove listeners while the event runs: a removed one is not called any more, an added one
// hears the next invoke. A listener that throws is logged and the others still run. Copying a
// widget (template instantiation) copies its listeners.
template <class... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;
    int addListener(Listener f) {
        listeners_.push_back({nextId_, std::make_shared<Listener>(std::move(f))});
        return nextId_++;
    }
    void removeListener(int id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if (it->first == id) {
                listeners_.erase(it);
                return;
            }
    }
    void removeAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    void invoke(Args... args) const {
        if (listeners_.empty()) return;
        const auto snapshot = listeners_;
        for (const auto& [id, f] : snapshot) {
            if (!contains(id)) continue;
            try {
                if (*f) (*f)(args...);
            } catch (const std::exception& e) {
                reportListenerFailure(e.what());
            } catch (...) {
                reportListenerFailure("unknown exception");
            }
        }
    }

  private:
    bool contains(int id) const {
        for (const auto& e : listeners_)
            if (e.first == id) return true;
        return false;
    }
    std::vector<std::pair<int, std::shared_ptr<Listener>>> listeners_;
    int nextId_ = 1;
};

// The rectangle of a screen widget, laid out inside the parent's rectangle (a Canvas root uses the
// screen). Anchors are fractions of the parent rectangle; the pivot is the fraction of this
// rectangle that sits at the object's position. The object's local position is the source of truth
// for where the widget is: anchoredPosition() is read from it (the pivot's offset from the anchor
// reference point) and writing it moves the object. When the parent's rectangle changes (screen
// resize, new anchors) the widget keeps its anchoredPosition, so anchored widgets follow their
// edges. Size = sizeDelta + (anchorMax - anchorMin) * parent size, in the parent's units.
// A parent without a RectTransform counts as an empty rectangle at its origin; a root object
// without a Canvas counts the whole screen (in pixels, origin bottom-left) as its parent.
class RectTransform : public Cloneable<RectTransform> {
  public:
    glm::vec2 anchorMin() const { return anchorMin_; }
    void setAnchorMin(glm::vec2 a);
    glm::vec2 anchorMax() const { return anchorMax_; }
    void setAnchorMax(glm::vec2 a);
    void setAnchors(glm::vec2 min, glm::vec2 max);
    glm::vec2 pivot() const { return pivot_; }
    void setPivot(glm::vec2 p);  // like the anchors, keeps anchoredPosition
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(glm::vec2 s) {
        if (s != sizeDelta_) markLayoutChanged();
        sizeDelta_ = s;
    }
    glm::vec2 anchoredPosition() const;
    void setAnchoredPosition(glm::vec2 p);
    // Fills the parent: anchors 0..1, size delta 0, anchored position 0.
    void stretchToParent();

    // Size in local units (before this object's and the canvas' scale).
    glm::vec2 size() const;
    // The rectangle in local space, relative to the pivot (like the usual engines' rect).
    Rect rect() const;
    // Four corners in world space: bottom-left, top-left, top-right, bottom-right.
    void worldCorners(glm::vec3 out[4]) const;
    // Axis-aligned screen rectangle in pixels (on a screen-space canvas).
    Rect screenRect() const;
    // True when the screen point lies inside the rectangle (rotation and scale honoured).
    bool containsScreenPoint(glm::vec2 p) const;

    RectTransform* parentRect() const;
    // The root canvas this widget is drawn by, nullptr outside any canvas.
    Canvas* canvas() const;

    std::string describe() const override;

    // Grows whenever something a layout depends on changes (a rectangle's anchors, pivot or
    // size, a canvas' scaling, widgets joining or leaving a tree), so the UI system lays the
    // screen out again only then.
    static std::uint64_t layoutVersion() { return layoutVersion_; }
    static void markLayoutChanged() { ++layoutVersion_; }

    // While one lives, each widget's size is worked out once: laying the screen out moves
    // widgets but never resizes them, and every widget asks for the sizes of all above it.
    class LayoutPass {
      public:
        LayoutPass() : outer_(pass_) { pass_ = ++passes_; }
        ~LayoutPass() { pass_ = outer_; }
        LayoutPass(const LayoutPass&) = delete;
        LayoutPass& operator=(const LayoutPass&) = delete;

      private:
        std::uint64_t outer_;
    };

  private:
    static inline std::uint64_t layoutVersion_ = 0;
    static inline std::uint64_t passes_ = 0;
    static inline std::uint64_t pass_ = 0;  // the pass running now; 0 outside any
    mutable std::uint64_t sizePass_ = 0;    // the pass sizeMemo_ was worked out in
    mutable glm::vec2 sizeMemo_{0.0f};

    glm::vec2 parentSize() const;
    glm::vec2 anchorReference() const;  // in the parent's local space
    void sync() const;

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 sizeDelta_{100.0f};
    // Anchor reference point last applied to the local position, and the parent it was computed in.
    mutable glm::vec2 appliedRef_{0.0f};
    mutable const void* appliedParent_ = nullptr;
    mutable bool refValid_ = false;
};

enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// Root of a tree of widgets. A screen-space root canvas sizes itself to the screen: with
// ScaleWithScreenSize its scale factor is 2^lerp(log2(w / refW), log2(h / refH),
// matchWidthOrHeight) and its rectangle is the screen divided by that factor (so layouts authored
// at the reference resolution fit any screen). Disabled canvas: nothing under it is drawn or
// clicked. Higher sortOrder draws on top and is hit first. A Canvas under another canvas is treated
// as a plain widget of its parent canvas. World-space canvases are drawn in the world and never hit
// tested.
class Canvas : public Cloneable<Canvas> {
  public:
    CanvasRenderMode renderMode() const { return renderMode_; }
    void setRenderMode(CanvasRenderMode m) {
        renderMode_ = m;
        RectTransform::markLayoutChanged();
    }
    CanvasScaleMode scaleMode() const { return scaleMode_; }
    void setScaleMode(CanvasScaleMode m) {
        scaleMode_ = m;
        RectTransform::markLayoutChanged();
    }
    glm::vec2 referenceResolution() const { return referenceResolution_; }
    void setReferenceResolution(glm::vec2 r);
    float matchWidthOrHeight() const { return match_; }  // 0 = width, 1 = height
    void setMatchWidthOrHeight(float m);
    float constantScaleFactor() const { return constantScale_; }  // for ConstantPixelSize
    void setConstantScaleFactor(float s);
    int sortOrder() const { return sortOrder_; }
    void setSortOrder(int order) {
        sortOrder_ = order;
        RectTransform::markLayoutChanged();
    }

    // Factor from canvas units to pixels for the current screen.
    float scaleFactor() const;
    // The canvas rectangle size in canvas units (screen / scaleFactor for a screen-space root).
    glm::vec2 canvasSize() const;
    bool isRootCanvas() const;
    bool isScreenSpace() const { return renderMode_ == CanvasRenderMode::ScreenSpaceOverlay; }
    // Places a screen-space root canvas' object over the screen; the UI system does it every frame.
    void layout();

    std::string describe() const override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    CanvasRenderMode renderMode_ = CanvasRenderMode::ScreenSpaceOverlay;
    CanvasScaleMode scaleMode_ = CanvasScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution_{1080.0f, 1920.0f};
    float match_ = 0.0f;
    float constantScale_ = 1.0f;
    int sortOrder_ = 0;
};

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Text drawn in its RectTransform's rectangle.
class Label : public Cloneable<Label> {
  public:
    Label() = default;
    explicit Label(std::string text) : text_(std::move(text)) {}

    const std::string& text() const { return text_; }
    void setText(std::string t) { text_ = std::move(t); }
    glm::vec4 color() const { return color_; }
    void setColor(glm::vec4 c) { color_ = c; }
    float alpha() const { return color_.w; }
    void setAlpha(float a) { color_.w = a; }
    float fontSize() const { return fontSize_; }  // canvas units
    void setFontSize(float s) { fontSize_ = s; }
    TextAlignment alignment() const { return alignment_; }
    void setAlignment(TextAlignment a) { alignment_ = a; }
    bool bold() const { return bold_; }
    void setBold(bool b) { bold_ = b; }
    const std::string& font() const { return font_; }  // empty: the front end's default font
    void setFont(std::string f) { font_ = std::move(f); }
    bool raycastTarget() const {
        return raycastTarget_;
    }  // off by default: labels do not catch taps
    void setRaycastTarget(bool r) { raycastTarget_ = r; }

    std::string describe() const override;

  private:
    std::string text_;
    glm::vec4 color_{0.2f, 0.2f, 0.2f, 1.0f};
    float fontSize_ = 36.0f;
    TextAlignment alignment_ = TextAlignment::MiddleCenter;
    bool bold_ = false;
    std::string font_;
    bool raycastTarget_ = false;
};

enum class ImageFill { None, Horizontal, Vertical, Radial };

// A coloured rectangle, optionally with a sprite (by name) drawn in it.
class Image : public Cloneable<Image> {
  public:
    Image() = default;
    explicit Image(std::string sprite, glm::vec4 color = glm::vec4(1.0f))
        : sprite_(std::move(sprite)), color_(color) {}

    const std::string& sprite() const { return sprite_; }  // empty: plain colour
    void setSprite(std::string s) { sprite_ = std::move(s); }
    glm::vec4 color() const { return color_; }
    void setColor(glm::vec4 c) { color_ = c; }
    float alpha() const { return color_.w; }
    void setAlpha(float a) { color_.w = a; }
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool r) { raycastTarget_ = r; }
    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool p) { preserveAspect_ = p; }
    ImageFill fillMethod() const { return fillMethod_; }
    void setFillMethod(ImageFill f) { fillMethod_ = f; }
    float fillAmount() const { return fillAmount_; }  // 0..1, used with a fill method
    void setFillAmount(float f);

    std::string describe() const override;

  private:
    std::string sprite_;
    glm::vec4 color_{1.0f};
    bool raycastTarget_ = true;
    bool preserveAspect_ = false;
    ImageFill fillMethod_ = ImageFill::None;
    float fillAmount_ = 1.0f;
};

// A clickable widget. A click is a press and a release inside the same button (or ui().click()).
// It reaches the listeners only while the button is interactable, its object is active, the
// component is enabled and its canvas is enabled. Its Image (same object) is tinted by the look
// of the moment: normal, pressed or disabled.
class Button : public Cloneable<Button> {
  public:
    UiEvent<> onClick;

    bool interactable() const { return interactable_; }
    void setInteractable(bool i) { interactable_ = i; }
    glm::vec4 normalColor() const { return normalColor_; }
    void setNormalColor(glm::vec4 c) { normalColor_ = c; }
    glm::vec4 pressedColor() const { return pressedColor_; }
    void setPressedColor(glm::vec4 c) { pressedColor_ = c; }
    glm::vec4 disabledColor() const { return disabledColor_; }
    void setDisabledColor(glm::vec4 c) { disabledColor_ = c; }
    // Held down by the pointer right now (set by the UI system).
    bool isPressed() const { return pressed_; }
    void setPressed(bool p) { pressed_ = p; }
    // Tint multiplied into the Image colour when drawn.
    glm::vec4 tint() const;
    Image* targetImage() const;

    std::string describe() const override;

  private:
    bool interactable_ = true;
    bool pressed_ = false;
    glm::vec4 normalColor_{1.0f};
    glm::vec4 pressedColor_{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor_{0.78f, 0.78f, 0.78f, 0.5f};
};

// A horizontal slider, left = minValue. Dragging inside its rectangle sets the value.
class Slider : public Cloneable<Slider> {
  public:
    UiEvent<float> onValueChanged;

    float minValue() const { return min_; }
    void setMinValue(float v);
    float maxValue() const { return max_; }
    void setMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void setWholeNumbers(bool w);
    float value() const { return value_; }
    // Clamped to min..max (rounded with wholeNumbers); listeners hear real changes only.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float t);
    bool interactable() const { return interactable_; }
    void setInteractable(bool i) { interactable_ = i; }

    std::string describe() const override;

  private:
    float clampValue(float v) const;
    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    bool wholeNumbers_ = false;
    bool interactable_ = true;
};

enum class InputContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };

// A one-line text field. Clicking it gives it the focus; while focused it receives typed text,
// Backspace removes the last character, Return (or a press elsewhere) ends the edit.
class InputField : public Cloneable<InputField> {
  public:
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Sets the text (filtered by the content type and limit); listeners hear real changes.
    void setText(std::string t);
    void setTextWithoutNotify(std::string t);
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string p) { placeholder_ = std::move(p); }
    InputContentType contentType() const { return contentType_; }
    void setContentType(InputContentType t) { contentType_ = t; }
    int characterLimit() const { return characterLimit_; }  // 0 = no limit (in characters)
    void setCharacterLimit(int n) { characterLimit_ = n < 0 ? 0 : n; }
    bool interactable() const { return interactable_; }
    void setInteractable(bool i) { interactable_ = i; }
    bool isFocused() const { return focused_; }

    // Editing, as the UI system performs it for the focused field.
    void appendText(const std::string& typed);
    void backspace();
    void setFocused(bool f) { focused_ = f; }

    std::string describe() const override;

  private:
    std::string filtered(const std::string& s) const;
    std::string text_;
    std::string placeholder_;
    InputContentType contentType_ = InputContentType::Standard;
    int characterLimit_ = 0;
    bool interactable_ = true;
    bool focused_ = false;
};

class RectTransform;

// Routes pointer presses to widgets and answers questions about them.
class UiSystem {
  public:
    virtual ~UiSystem() = default;
    // The pointer is over a raycast target of an enabled screen-space canvas this frame. Presses
    // are not swallowed: the world still sees them and the game decides.
    virtual bool isPointerOverUi() const = 0;
    // The topmost widget under a screen point that catches the pointer, or nullptr.
    virtual RectTransform* hitTest(glm::vec2 screenPoint) const = 0;
    // Whether a click on the button would reach its listeners now.
    virtual bool canClick(const Button& button) const = 0;
    // Clicks the button as a player would; returns false (and does nothing) when it cannot be
    // clicked.
    virtual bool click(Button& button) = 0;
    virtual InputField* focusedField() const = 0;
    // Gives the focus to a field (nullptr: none); the field that loses it ends its edit.
    virtual void focus(InputField* field) = 0;
    // Enabled screen-space root canvases, back to front (drawing order; hit testing goes front to
    // back).
    virtual std::vector<Canvas*> canvasesInDrawOrder() const = 0;
    // Lays out every root canvas for the current screen size.
    virtual void layout() = 0;
};

inline UiSystem& ui() {
    return *services().ui;
}

}  // namespace platform
