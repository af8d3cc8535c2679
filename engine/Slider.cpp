/*
 * Keeps the slider's value within its bounds: changes to a bound or to whole-number mode pass the
 * current value through setValue again, so they can fire onValueChanged.
 */
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/Widgets.h"

namespace platform {

float Slider::clampValue(float v) const {
    const float lo = std::min(min_, max_);
    const float hi = std::max(min_, max_);
    // NaN would pass through std::clamp unchanged.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    return v;
}

void Slider::setMinValue(float v) {
    min_ = v;
    setValue(value_);
}

void Slider::setMaxValue(float v) {
    max_ = v;
    setValue(value_);
}

void Slider::setWholeNumbers(bool w) {
    wholeNumbers_ = w;
    setValue(value_);
}

void Slider::setValue(float v) {
    const float c = clampValue(v);
    // An unchanged result fires no event.
    if (c == value_) return;
    value_ = c;
    onValueChanged.invoke(value_);
}

void Slider::setValueWithoutNotify(float v) {
    value_ = clampValue(v);
}

float Slider::normalizedValue() const {
    // Avoids dividing by zero.
    if (max_ == min_) return 0.0f;
    return (value_ - min_) / (max_ - min_);
}

void Slider::setNormalizedValue(float t) {
    // Works with reversed bounds: from 10 to 0, t = 0.25 gives 7.5.
    setValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f));
}

std::string Slider::describe() const {
    return fmt::format("value {:g} ({:g}..{:g}){}", value_, min_, max_,
                       interactable_ ? "" : " not interactable");
}

}  // namespace platform
