#include "presentation/CameraFraming.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/quaternion.hpp>
#include <type_traits>

#include "platform/CameraRig.h"
#include "platform/SceneObject.h"
#include "platform/Screen.h"
#include "platform/Widgets.h"

namespace {
constexpr float kMaxFieldOfView = 150.0f;

using FramedBox = CameraFraming::FramedBox;
static_assert(std::is_trivially_copyable_v<FramedBox> && sizeof(FramedBox) == 6 * sizeof(float),
              "framed boxes are compared as their bytes");

// Bit for bit, in one sweep over the memory instead of a float compare per field: the same bits
// give the same field of view, and boxes that differ only in their bits are worked out again.
bool sameBoxes(const std::vector<FramedBox>& a, const std::vector<FramedBox>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(FramedBox)) == 0);
}
}  // namespace

std::vector<glm::vec4> CameraFraming::PanelAreas() const {
    std::vector<glm::vec4> out;
    const float w = static_cast<float>(platform::screen().width());
    const float h = static_cast<float>(platform::screen().height());
    if (w <= 0.0f || h <= 0.0f) return out;
    for (const auto& ref : keepClearOf) {
        const platform::RectTransform* rect = ref.get();
        if (!rect || !rect->object().activeInHierarchy()) continue;
        const platform::Rect r = rect->screenRect();
        const float gap = margin;  // half the gap kept at the screen's edges
        out.emplace_back(r.xMin() / w * 2.0f - 1.0f - gap, r.xMax() / w * 2.0f - 1.0f + gap,
                         r.yMin() / h * 2.0f - 1.0f - gap, r.yMax() / h * 2.0f - 1.0f + gap);
    }
    return out;
}

float CameraFraming::FramedFieldOfView() const {
    const platform::VirtualCamera* cam =
        hasObject() ? object().getComponent<platform::VirtualCamera>() : nullptr;
    const int w = platform::screen().width(), h = platform::screen().height();
    if (!cam || w <= 0 || h <= 0) return designFieldOfView;
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    const glm::vec3 position = cam->desiredPosition();
    const glm::quat toCamera = glm::inverse(cam->desiredRotation());
    std::vector<glm::vec4> panels = PanelAreas();
    if (framed_ && framed_->position == position && framed_->toCamera == toCamera &&
        framed_->panels == panels && framed_->aspect == aspect &&
        framed_->designFieldOfView == designFieldOfView && sameBoxes(framed_->boxes, framedBoxes))
        return framed_->fieldOfView;
    const float fieldOfView = FieldOfViewFor(position, toCamera, panels, aspect);
    framed_ = Framed{position,          toCamera,    std::move(panels), aspect,
                     designFieldOfView, framedBoxes, fieldOfView};
    return fieldOfView;
}

float CameraFraming::FieldOfViewFor(glm::vec3 position, glm::quat toCamera,
                                    const std::vector<glm::vec4>& panels, float aspect) const {
    // A point at tangents (u, v) in front of the camera is on screen at (u / (t * aspect), v / t)
    // for t = tan(fov / 2): each point asks for the smallest t that keeps it inside the screen.
    // Each box is kept apart from the panels by its projected bounds, which at t are its bounds
    // at t = 1 shrunk by t towards the middle of the screen.
    const float designed = std::tan(glm::radians(designFieldOfView) * 0.5f);
    const float edge = 1.0f - 2.0f * margin;
    // A landscape screen is short for the designed view: there the view may also narrow, so the
    // board fills the height the screen has.
    float needed = aspect > 1.0f ? 0.01f : designed;
    std::vector<glm::vec4> spans;  // x min, x max, y min, y max at t = 1
    spans.reserve(framedBoxes.size());
    for (const FramedBox& box : framedBoxes) {
        glm::vec4 span(1e9f, -1e9f, 1e9f, -1e9f);
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                                 (corner & 4) ? 1.0f : -1.0f);
            const glm::vec3 local = toCamera * (box.center + sign * box.halfSize - position);
            if (local.z <= 0.01f) continue;  // behind the camera: no field of view brings it in
            const float u = local.x / local.z / aspect, v = local.y / local.z;
            needed = std::max({needed, std::abs(u) / edge, std::abs(v) / edge});
            span = {std::min(span.x, u), std::max(span.y, u), std::min(span.z, v),
                    std::max(span.w, v)};
        }
        if (span.x <= span.y) spans.push_back(span);
    }
    // Widen until no box meets a panel. Widening only ever draws a box towards the middle, so a
    // box that meets a panel leaves it at the first widening that takes one of its sides past the
    // panel's opposite side; the loop then looks again, as the box may meet another panel there.
    const float widest = std::tan(glm::radians(kMaxFieldOfView) * 0.5f);
    for (int round = 0; round < 64 && needed < widest; ++round) {
        float leave = 0.0f;
        for (const glm::vec4& s : spans)
            for (const glm::vec4& p : panels) {
                const float t = needed;
                if (!(s.x < p.y * t && s.y > p.x * t && s.z < p.w * t && s.w > p.z * t)) continue;
                float out = widest;
                if (p.y < 0.0f) out = std::min(out, s.x / p.y);  // left side goes past the right
                if (p.x > 0.0f) out = std::min(out, s.y / p.x);
                if (p.w < 0.0f) out = std::min(out, s.z / p.w);
                if (p.z > 0.0f) out = std::min(out, s.w / p.z);
                leave = std::max(leave, out);
            }
        if (leave <= needed) break;
        needed = leave * 1.0001f;
    }
    needed = std::min(needed, widest);
    if (needed == designed) return designFieldOfView;  // exactly the designed view, no round trip
    return glm::degrees(2.0f * std::atan(needed));
}

void CameraFraming::update() {
    if (platform::VirtualCamera* cam = object().getComponent<platform::VirtualCamera>())
        cam->setFieldOfView(FramedFieldOfView());
}

std::string CameraFraming::describe() const {
    return fmt::format("design {:g} framed {:.2f} boxes {}", designFieldOfView, FramedFieldOfView(),
                       framedBoxes.size());
}
