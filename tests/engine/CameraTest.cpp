/*
 * Checks the camera's mappings between world, viewport, screen and ray, and the rule that selects
 * the main camera. The parameterised fixture sets a screen size, a projection and a pose before
 * each of its tests, which then compare independent routes to the same point: forward and back,
 * through the matrices, and along a ray. The plain tests use the camera and screen prepared by
 * SceneKindsTest. Screen coordinates are pixels with y growing upward, and z holds the depth in
 * world units.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "SceneKindsTest.h"
#include "platform/Camera.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"

namespace {

using kktest::SceneKindsTest;

// Compares each axis separately, so a failure shows which coordinate is off, and the text tells
// which case was running.
void expectNear(glm::vec3 a, glm::vec3 b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

TEST_F(SceneKindsTest, DefaultCameraSeesXRightYUpAndDepthAlongItsForward) {
    const glm::vec3 centre = camera->worldToScreenPoint({0, 0, 0});
    expectNear(centre, {270.0f, 480.0f, 10.0f}, 1e-3f,
               "origin at the screen centre, 10 units deep");
    EXPECT_GT(camera->worldToScreenPoint({1, 0, 0}).x, 270.0f);
    EXPECT_GT(camera->worldToScreenPoint({0, 1, 0}).y, 480.0f);
    // Moving the point 5 units along z raises the depth from 10 to 15, so z is a linear distance
    // and not a normalised depth value.
    EXPECT_NEAR(camera->worldToScreenPoint({0, 0, 5}).z, 15.0f, 1e-4f);
    // The vertical field of view spans the screen height exactly at its edge.
    const float halfHeight = 10.0f * std::tan(glm::radians(30.0f));
    EXPECT_NEAR(camera->worldToScreenPoint({0, halfHeight, 0}).y, 960.0f, 1e-2f);
    // The half width follows from the aspect ratio: a half height of about 5.77 times 540 / 960 is
    // about 3.25 units, which must land on the right edge.
    EXPECT_NEAR(camera->worldToScreenPoint({halfHeight * 540.0f / 960.0f, 0, 0}).x, 540.0f, 1e-2f);
}

struct CameraPose {
    const char* name;
    bool orthographic;
    glm::vec3 position;
    glm::vec3 euler;
    int width, height;
};

// SceneKindsTest already supplies the test base class, so only the parameter interface is added.
// Deriving from TestWithParam as well would bring in a second copy of that base.
class CameraRoundTripTest : public SceneKindsTest,
                            public ::testing::WithParamInterface<CameraPose> {
  protected:
    void SetUp() override {
        SceneKindsTest::SetUp();
        const CameraPose& p = GetParam();
        app->screen().resize(p.width, p.height);
        camera->setOrthographic(p.orthographic);
        camera->setOrthographicSize(6.0f);
        cameraObject->setPosition(p.position);
        cameraObject->setEulerAngles(p.euler);
    }
};

TEST_P(CameraRoundTripTest, WorldToScreenAndBackLandsOnTheSamePoint) {
    const glm::vec3 points[] = {
        {0, 0, 0}, {1.5f, -2.0f, 3.0f}, {-4.0f, 3.0f, -1.0f}, {0.25f, 0.5f, 8.0f}};
    for (glm::vec3 p : points) {
        const glm::vec3 s = camera->worldToScreenPoint(p);
        // Points behind a perspective camera do not project meaningfully, so a pose that puts one
        // there must stop here before the round trip is judged.
        ASSERT_GT(s.z, 0.0f) << "test point should be in front of the camera";
        // The depth in s.z is what makes the way back unique, as x and y alone describe a whole
        // line of points.
        expectNear(camera->screenToWorldPoint(s), p, 1e-3f, GetParam().name);
        const glm::vec3 v = camera->worldToViewportPoint(p);
        expectNear(camera->viewportToWorldPoint(v), p, 1e-3f, GetParam().name);
    }
}

TEST_P(CameraRoundTripTest, MatricesAgreeWithTheProjection) {
    // The renderer draws with viewMatrix()/projectionMatrix(); taps use worldToScreenPoint.
    const glm::mat4 pv = camera->projectionMatrix() * camera->viewMatrix();
    const glm::vec3 points[] = {{0, 0, 0}, {1.5f, -2.0f, 3.0f}, {-4.0f, 3.0f, -1.0f}};
    for (glm::vec3 p : points) {
        const glm::vec4 clip = pv * glm::vec4(p, 1.0f);
        ASSERT_GT(clip.w, 0.0f);
        // After the divide by w, visible points lie between -1 and 1 on each axis. To get pixels,
        // x is shifted and scaled: on a screen 540 wide, 0 becomes 270 and 1 becomes 540.
        const glm::vec3 ndc = glm::vec3(clip) / clip.w;
        EXPECT_GT(ndc.z, -1.0f);
        EXPECT_LT(ndc.z, 1.0f);
        const glm::vec3 s = camera->worldToScreenPoint(p);
        EXPECT_NEAR((ndc.x + 1.0f) * 0.5f * float(GetParam().width), s.x, 1e-2f) << GetParam().name;
        EXPECT_NEAR((ndc.y + 1.0f) * 0.5f * float(GetParam().height), s.y, 1e-2f)
            << GetParam().name;
    }
}

TEST_P(CameraRoundTripTest, RayThroughAProjectedPointPassesThroughIt) {
    const glm::vec3 p{1.5f, -2.0f, 3.0f};
    // Converting to vec2 drops the depth, so the ray has to recover the point's line from the
    // pixel alone.
    const platform::Ray ray = camera->screenPointToRay(glm::vec2(camera->worldToScreenPoint(p)));
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    // Projecting onto the ray gives the distance to its closest point to p. This works because the
    // direction has unit length, as checked just above.
    const float t = glm::dot(p - ray.origin, ray.direction);
    EXPECT_GT(t, 0.0f);
    expectNear(ray.getPoint(t), p, 1e-3f, GetParam().name);
    // The ray starts on the near plane.
    EXPECT_NEAR(glm::dot(ray.origin - cameraObject->position(), cameraObject->forward()),
                camera->nearClipPlane(), 1e-4f);
}

// The names become part of the test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Poses, CameraRoundTripTest,
    ::testing::Values(CameraPose{"perspective_default", false, {0, 0, -10}, {0, 0, 0}, 540, 960},
                      CameraPose{"perspective_tilted", false, {0, 8, -12}, {30, 10, 5}, 540, 960},
                      CameraPose{
                          "perspective_wide_screen", false, {2, 3, -15}, {10, -20, 0}, 1920, 1080},
                      CameraPose{"orthographic", true, {0, 0, -10}, {0, 0, 0}, 540, 960},
                      CameraPose{"orthographic_tilted", true, {1, 6, -9}, {35, 15, 0}, 1080, 2400}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(SceneKindsTest, AspectFollowsTheScreen) {
    camera->setOrthographic(true);
    camera->setOrthographicSize(5.0f);
    // The screen changes after the camera is set up, so the aspect must be taken from the current
    // size. With a half height of 5 and an aspect of 2 the half width is 10, which puts (10, 5, 0)
    // at the top right corner, (1000, 500).
    app->screen().resize(1000, 500);
    EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
    EXPECT_NEAR(camera->worldToScreenPoint({10, 5, 0}).x, 1000.0f, 1e-3f);
    EXPECT_NEAR(camera->worldToScreenPoint({10, 5, 0}).y, 500.0f, 1e-3f);
}

TEST_F(SceneKindsTest, MainCameraIsTheFirstActiveEnabledTaggedOne) {
    EXPECT_EQ(platform::Camera::main(), camera);

    auto other = platform::scenes().createObject("Second");
    auto& second = other->addComponent<platform::Camera>();
    EXPECT_EQ(platform::Camera::main(), camera) << "an untagged camera is never main";
    other->setTag(platform::Camera::kMainCameraTag);
    EXPECT_EQ(platform::Camera::main(), camera) << "the first tagged camera stays main";

    // A disabled component hands the role to the next tagged camera. An inactive object is passed
    // over in the same way, and null is the answer once neither camera qualifies.
    camera->setEnabled(false);
    EXPECT_EQ(platform::Camera::main(), &second);
    camera->setEnabled(true);
    other->setActive(false);
    EXPECT_EQ(platform::Camera::main(), camera);
    cameraObject->setActive(false);
    EXPECT_EQ(platform::Camera::main(), nullptr);
}

}  // namespace
