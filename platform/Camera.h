#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/Component.h"
#include "platform/Physics.h"

namespace platform {

// A camera on a scene object.
//
// Axes: the camera looks along its object's forward (+Z in object space), +Y of the object is up
// on the screen and +X is right, so a camera at (0, 0, -10) with no rotation looks at the origin
// and sees world +X to the right and +Y up (a left-handed world).
// Screen points are in pixels from the bottom-left corner of platform::screen(); z is the depth,
// the distance along the view direction in world units. Viewport points are the same with x and y
// in 0..1. The object's scale does not affect the view.
// viewMatrix()/projectionMatrix() follow the OpenGL conventions (eye space looks down -Z, clip
// depth -1..1), so the renderer draws exactly what the ray casts hit.
class Camera : public Cloneable<Camera> {
  public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    bool orthographic() const { return orthographic_; }
    void setOrthographic(bool ortho) { orthographic_ = ortho; }
    float fieldOfView() const { return fieldOfView_; }  // vertical, degrees
    void setFieldOfView(float degrees);
    float orthographicSize() const {
        return orthographicSize_;
    }  // half the view height, world units
    void setOrthographicSize(float halfHeight);
    float nearClipPlane() const { return near_; }
    void setNearClipPlane(float d);
    float farClipPlane() const { return far_; }
    void setFarClipPlane(float d);
    glm::vec4 backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(glm::vec4 c) { backgroundColor_ = c; }

    // The first active, enabled camera (in enable order) on an object tagged "MainCamera"; nullptr
    // if none.
    static Camera* main();

    // Screen size in pixels and width / height, from platform::screen().
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;

    glm::vec3 worldToScreenPoint(glm::vec3 world) const;
    glm::vec3 screenToWorldPoint(
        glm::vec3 screen) const;  // screen.z = depth in front of the camera
    glm::vec3 worldToViewportPoint(glm::vec3 world) const;
    glm::vec3 viewportToWorldPoint(glm::vec3 viewport) const;
    // Ray from the near plane through a screen point, unit direction, away from the camera.
    Ray screenPointToRay(glm::vec2 screen) const;
    Ray viewportPointToRay(glm::vec2 viewport) const;

    std::string describe() const override;
    void onEnable() override;
    void onDisable() override;

  private:
    bool orthographic_ = false;
    float fieldOfView_ = 60.0f;
    float orthographicSize_ = 5.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    glm::vec4 backgroundColor_{0.19f, 0.3f, 0.47f, 1.0f};
};

}  // namespace platform
