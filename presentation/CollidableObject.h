#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Widgets.h"

namespace platform {
class SceneObject;
}

// Relays what touches its object to designer-bound callbacks: its collider is solid when
// isCollision, a trigger volume otherwise. CollidedObject is the object last touched; leaving a
// trigger volume clears it, the end of a collision does not.
class CollidableObject : public platform::Cloneable<CollidableObject> {
  public:
    platform::Ref<platform::SceneObject> CollidedObject;
    platform::UiEvent<> FunctionOnTriggerEnter;
    platform::UiEvent<> FunctionOnCollisionEnter;

    // Designer-set.
    void SetIsCollision(bool collision) { isCollision = collision; }
    bool IsCollision() const { return isCollision; }

    void start() override;
    void onTriggerEnter(platform::BoxCollider& other) override;
    void onTriggerExit(platform::BoxCollider& other) override;
    void onCollisionEnter(platform::BoxCollider& other) override;
    std::string describe() const override;

  private:
    bool isCollision = false;
};
