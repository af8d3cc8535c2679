/*
 * Gives derived tests a running engine with a camera already in place, plus helpers that put plain
 * objects and box colliders into the active scene. SetUp loads the scene before it creates the
 * camera, because a load replaces the objects that are not marked persistent.
 */
#pragma once

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>

#include "platform/Camera.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "support/TestEngine.h"

namespace kktest {

// A loaded empty scene with a main camera at (0, 0, -10) looking at the origin, on a 540x960
// screen.
class SceneKindsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        app.addScene(0, "Kinds");
        app.loadScene(0);
        app->screen().resize(540, 960);
        cameraObject = platform::scenes().createObject("Main Camera");
        cameraObject->setTag(platform::Camera::kMainCameraTag);
        cameraObject->setPosition({0.0f, 0.0f, -10.0f});
        camera = &cameraObject->addComponent<platform::Camera>();
    }

    // The local handle ends with the call, so the returned reference is good only while the scene
    // keeps the object. Defaults leave the object unrotated at the origin with unit scale.
    platform::SceneObject& makeObject(const std::string& name, glm::vec3 position = glm::vec3(0.0f),
                                      glm::vec3 euler = glm::vec3(0.0f),
                                      glm::vec3 scale = glm::vec3(1.0f)) {
        auto ref = platform::scenes().createObject(name);
        ref->setPosition(position);
        ref->setEulerAngles(euler);
        ref->setLocalScale(scale);
        return *ref;
    }
    platform::BoxCollider& makeBox(const std::string& name, glm::vec3 position,
                                   glm::vec3 size = glm::vec3(1.0f)) {
        auto& box = makeObject(name, position).addComponent<platform::BoxCollider>();
        box.setSize(size);
        return box;
    }

    TestEngine app;
    platform::Ref<platform::SceneObject> cameraObject;
    platform::Camera* camera = nullptr;
};

}  // namespace kktest
