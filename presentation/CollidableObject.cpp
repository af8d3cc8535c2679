/*
 * Makes the collider solid or a trigger once at start, then records what touches it and fires the
 * matching callback.
 */
#include "presentation/CollidableObject.h"

#include "platform/Physics.h"
#include "platform/SceneObject.h"

void CollidableObject::start() {
    if (auto* collider = object().getComponent<platform::BoxCollider>())
        collider->setTrigger(!isCollision);
}

void CollidableObject::onTriggerEnter(platform::BoxCollider& other) {
    // Stored before the event fires, so a callback can already read which object came in.
    CollidedObject = other.objectRef();
    FunctionOnTriggerEnter.invoke();
}

void CollidableObject::onTriggerExit(platform::BoxCollider& /*other*/) {
    CollidedObject.reset();
}

void CollidableObject::onCollisionEnter(platform::BoxCollider& other) {
    CollidedObject = other.objectRef();
    FunctionOnCollisionEnter.invoke();
}

std::string CollidableObject::describe() const {
    return std::string(isCollision ? "solid" : "trigger") +
           (CollidedObject ? " touching " + CollidedObject->name() : std::string());
}
