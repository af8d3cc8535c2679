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

glm::vec4 CameraFraming::FreeArea() const {
    glm::vec4 area(-1.0f + 2.0f * margin, 1.0f - 2.0f * margin, -1.0f + 2.0f * margin,
                   1.0f - 2.0f * margin);
    const float w = static_cast<float>(platform::screen().width());
    const float h = static_cast<float>(platform::screen().height());
    if (w <= h || h <= 0.0f) return area;
    // Landscape: the panels lie across the top and the bottom; the board keeps to the band between.
    for (const auto& ref : keepClearOf) {
        const platform::RectTransform* rect = ref.get();
        if (!rect || !rect->object().activeInHierarchy()) continue;
        const platform::Rect r = rect->screenRect();
        if (r.center().y < h * 0.5f)
            area.z = std::max(area.z, r.yMax() / h * 2.0f - 1.0f + 2.0f * margin);
        else
            area.w = std::min(area.w, r.yMin() / h * 2.0f - 1.0f - 2.0f * margin);
    }
    // Panels that leave no band at all (a very flat window): frame against the whole screen.
    if (area.z >= -0.05f || area.w <= 0.05f) {
        area.z = -1.0f + 2.0f * margin;
        area.w = 1.0f - 2.0f * margin;
    }
    return area;
}

float CameraFraming::FramedFieldOfView() const {
    const platform::VirtualCamera* cam =
        hasObject() ? object().getComponent<platform::VirtualCamera>() : nullptr;
    const int w = platform::screen().width(), h = platform::screen().height();
    if (!cam || w <= 0 || h <= 0) return designFieldOfView;
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    const glm::vec3 position = cam->desiredPosition();
    const glm::quat toCamera = glm::inverse(cam->desiredRotation());
    const glm::vec4 area = FreeArea();
    if (framed_ && framed_->position == position && framed_->toCamera == toCamera &&
        framed_->area == area && framed_->aspect == aspect &&
        framed_->designFieldOfView == designFieldOfView && sameBoxes(framed_->boxes, framedBoxes))
        return framed_->fieldOfView;
    const float fieldOfView = FieldOfViewFor(position, toCamera, area, aspect);
    framed_ = Framed{position, toCamera, area, aspect, designFieldOfView, framedBoxes, fieldOfView};
    return fieldOfView;
}

float CameraFraming::FieldOfViewFor(glm::vec3 position, glm::quat toCamera, glm::vec4 area,
                                    float aspect) const {
    // A point at tangents (u, v) in front of the camera is on screen at (u / (t * aspect), v / t)
    // for t = tan(fov / 2): each point asks for the smallest t that keeps it inside the free area.
    const float designed = std::tan(glm::radians(designFieldOfView) * 0.5f);
    float needed = designed;
    for (const FramedBox& box : framedBoxes)
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                                 (corner & 4) ? 1.0f : -1.0f);
            const glm::vec3 local = toCamera * (box.center + sign * box.halfSize - position);
            if (local.z <= 0.01f) continue;  // behind the camera: no field of view brings it in
            const float u = local.x / local.z, v = local.y / local.z;
            if (u > 0.0f) needed = std::max(needed, u / (aspect * area.y));
            if (u < 0.0f) needed = std::max(needed, u / (aspect * area.x));
            if (v > 0.0f && area.w > 0.0f) needed = std::max(needed, v / area.w);
            if (v < 0.0f && area.z < 0.0f) needed = std::max(needed, v / area.z);
        }
    if (needed <= designed) return designFieldOfView;  // exactly the designed view, no round trip
    return std::min(kMaxFieldOfView, glm::degrees(2.0f * std::atan(needed)));
}

void CameraFraming::update() {
    if (platform::VirtualCamera* cam = object().getComponent<platform::VirtualCamera>())
        cam->setFieldOfView(FramedFieldOfView());
}

std::string CameraFraming::describe() const {
    return fmt::format("design {:g} framed {:.2f} boxes {}", designFieldOfView, FramedFieldOfView(),
                       framedBoxes.size());
}
