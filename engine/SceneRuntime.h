#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Scenes.h"

namespace engine {

// The loaded scene: owns every live object, runs the component lifecycle, defers destroys
// and scene loads to the end of the frame.
class SceneRuntime final : public platform::Scenes, public platform::SceneHost {
  public:
    SceneRuntime() = default;
    ~SceneRuntime() override;

    // platform::Scenes
    void registerScene(int buildIndex, std::string name, platform::SceneBuilder builder) override;
    int sceneCountInBuildSettings() const override { return static_cast<int>(registry_.size()); }
    void loadScene(int buildIndex) override { pendingLoad_ = buildIndex; }
    void loadSceneNow(int buildIndex) override;
    int activeSceneBuildIndex() const override { return activeIndex_; }
    std::string activeSceneName() const override;
    platform::Ref<platform::SceneObject> createObject(std::string name) override;
    std::shared_ptr<platform::SceneObject> createTemplate(std::string name) override;
    platform::Ref<platform::SceneObject> instantiate(const platform::SceneObject& original,
                                                     glm::vec3 position, glm::quat rotation,
                                                     platform::SceneObject* parent) override;
    platform::Ref<platform::SceneObject> instantiate(const platform::SceneObject& original,
                                                     platform::SceneObject* parent) override;
    void destroy(platform::SceneObject& object) override { requestDestroy(object); }
    void destroy(platform::Component& component) override { requestDestroy(component); }
    void dontDestroyOnLoad(platform::SceneObject& object) override;
    const std::vector<std::shared_ptr<platform::SceneObject>>& rootObjects() const override {
        return roots_;
    }
    platform::Component* findObjectOfType(
        const std::function<bool(platform::Component&)>& isOfClass,
        bool includeInactive) const override;
    platform::SceneObject* findObject(const std::string& name) const override;

    // platform::SceneHost
    void componentAttached(platform::Component& c) override;
    void activeChanged(platform::SceneObject& o, bool nowActive) override;
    void componentEnabledChanged(platform::Component& c, bool enabled) override;
    void requestDestroy(platform::Object& target) override;
    void reparented(platform::SceneObject& o, platform::SceneObject* newParent) override;

    // Components the frame lists still hold, live or gone since the last compaction (for
    // tests: it must stay in proportion to the live ones however long the game runs).
    size_t trackedComponentCount() const { return updateOrder_.size(); }

    // Frame stages, called by the Engine in its fixed order.
    void startPending();
    void updateAll();
    void endOfFrame();  // destroys, then a requested scene load
    void broadcastPause(bool paused);
    void broadcastQuit();
    void broadcastGUI();
    // Every live, active and enabled component in creation order (for broadcasts and dumps).
    template <class F>
    void forEachActive(F&& f) {
        for (size_t i = 0; i < updateOrder_.size(); ++i) {
            auto c = updateOrder_[i].lock();
            if (!c || !c->isActiveAndEnabled()) continue;
            const Held held = hold(*c);
            f(*c);
        }
    }
    // Tears down every object, persistent ones too (engine shutdown).
    void clear();
    bool loadPending() const { return pendingLoad_.has_value(); }
    // Components made or enabled this frame wait for their start in the next one: the scene
    // is still setting itself up.
    bool startsPending() const { return !startQueue_.empty(); }

  private:
    // A component and its object kept alive while one of its lifecycle calls runs: the call
    // may destroy either, or load a scene at once, which tears the old one down under it.
    struct Held {
        std::shared_ptr<platform::Component> component;
        std::shared_ptr<platform::SceneObject> object;
    };
    static Held hold(platform::Component& c);

    struct Entry {
        std::string name;
        platform::SceneBuilder builder;
    };
    void activateComponent(platform::Component& c);
    void activateSubtree(platform::SceneObject& o);
    void deactivateSubtree(platform::SceneObject& o);
    void teardownObject(platform::SceneObject& o);
    void teardownComponent(platform::Component& c);
    void markSubtreeDestroyed(platform::SceneObject& o);
    void detach(platform::SceneObject& o);
    std::shared_ptr<platform::SceneObject> cloneTree(
        const platform::SceneObject& src, platform::CloneMap& map,
        std::vector<platform::Component*>& cloned) const;
    void runDeferredActivations();
    // Depth first over the loaded scenes, roots in order: the first object that matches.
    platform::SceneObject* findFirst(
        bool includeInactive, const std::function<bool(platform::SceneObject&)>& matches) const;
    void compact();

    std::map<int, Entry> registry_;
    int activeIndex_ = -1;
    std::vector<std::shared_ptr<platform::SceneObject>> roots_;
    std::vector<std::weak_ptr<platform::Component>> updateOrder_;
    // The part of updateOrder_ whose classes have a frame step (most components have none).
    struct Stepper {
        std::weak_ptr<platform::Component> life;
        platform::Component* component = nullptr;  // read only while life has not expired
    };
    std::vector<Stepper> stepOrder_;
    size_t torndown_ = 0;  // components torn down since the lists were last compacted
    std::vector<std::weak_ptr<platform::Component>> startQueue_;
    std::vector<std::weak_ptr<platform::Object>> destroyQueue_;
    std::vector<std::weak_ptr<platform::Component>>
        deferred_;  // attached while a scene is being built
    int buildDepth_ = 0;
    std::optional<int> pendingLoad_;
    unsigned long long nextCreationOrder_ = 1;
    size_t staleEntries_ = 0;
    // While the frame steps run, objects torn down by a scene loaded at once are kept here
    // until the pass ends: the steps are called without taking a handle on each component.
    int stepping_ = 0;
    std::vector<std::shared_ptr<platform::SceneObject>> released_;
};

}  // namespace engine
