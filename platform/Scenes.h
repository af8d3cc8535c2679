#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/Platform.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

namespace platform {

// Builds the content of one scene by creating objects through the Scenes interface.
using SceneBuilder = std::function<void()>;

// Scene and object model: registered scenes by build index, objects, templates, destroy.
class Scenes {
  public:
    virtual ~Scenes() = default;

    // The number of scenes in the build is the number of registered builders.
    virtual void registerScene(int buildIndex, std::string name, SceneBuilder builder) = 0;
    virtual int sceneCountInBuildSettings() const = 0;
    // Replaces the loaded scenes at the end of the current frame; persistent objects survive.
    virtual void loadScene(int buildIndex) = 0;
    // Loads at once (outside a frame: start-up and tests).
    virtual void loadSceneNow(int buildIndex) = 0;
    virtual int activeSceneBuildIndex() const = 0;
    virtual std::string activeSceneName() const = 0;

    // A new, active, empty object at the scene root.
    virtual Ref<SceneObject> createObject(std::string name) = 0;
    // A detached object kept outside any scene, to be copied with instantiate().
    virtual std::shared_ptr<SceneObject> createTemplate(std::string name) = 0;
    // Deep copy of a template (or of a live object) with its components cloned; the copy is
    // placed under `parent` (nullptr = root) at the given world position and rotation.
    virtual Ref<SceneObject> instantiate(const SceneObject& original, glm::vec3 position,
                                         glm::quat rotation, SceneObject* parent = nullptr) = 0;
    virtual Ref<SceneObject> instantiate(const SceneObject& original,
                                         SceneObject* parent = nullptr) = 0;
    // Deferred to the end of the frame.
    virtual void destroy(SceneObject& object) = 0;
    virtual void destroy(Component& component) = 0;
    virtual void dontDestroyOnLoad(SceneObject& object) = 0;

    virtual const std::vector<std::shared_ptr<SceneObject>>& rootObjects() const = 0;
    // First active component of the given class in the loaded scenes, depth first.
    virtual Component* findObjectOfType(const std::function<bool(Component&)>& isOfClass,
                                        bool includeInactive = false) const = 0;
    virtual SceneObject* findObject(const std::string& name) const = 0;  // first active by name

    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        return componentCast<T>(findObjectOfType(
            [](Component& c) { return componentCast<T>(&c) != nullptr; }, includeInactive));
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& root : rootObjects()) {
            auto found = root->getComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), found.begin(), found.end());
        }
        return out;
    }
};

inline Scenes& scenes() {
    return *services().scenes;
}

}  // namespace platform
