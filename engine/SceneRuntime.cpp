/*
 * Runs the life of the loaded scene's objects: roots_ holds the root trees, and each component
 * passes through activateComponent into the frame lists that startPending, updateAll and the
 * broadcasts walk. While a scene builder runs, buildDepth_ is above zero and activations collect
 * in deferred_, to be carried out once the scene is complete. Destroy requests only queue a weak
 * handle; endOfFrame tears the targets down and then performs a requested load. Lifecycle
 * callbacks can re-enter nearly any of this, so flags are set before the callback runs, lists are
 * moved or copied before they are walked, and handles keep the current object alive.
 */
#include "engine/SceneRuntime.h"

#include <algorithm>

#include "engine/PhysicsWorld.h"
#include "platform/Log.h"
#include "platform/SaveStore.h"

namespace engine {

using platform::Component;
using platform::ComponentAccess;
using platform::Object;
using platform::ObjectAccess;
using platform::Ref;
using platform::SceneObject;

namespace {

// The handle comes from whichever of the two classes the target is; for anything else it is empty,
// and endOfFrame skips it because it cannot be locked.
std::weak_ptr<Object> weakOf(Object& target) {
    if (auto* o = dynamic_cast<SceneObject*>(&target)) return o->weak_from_this();
    if (auto* c = dynamic_cast<Component*>(&target)) return c->weak_from_this();
    return {};
}

// Visits a parent before its children.
template <class F>
void forSubtree(SceneObject& o, F&& f) {
    const auto keep = o.shared_from_this();  // a callback may destroy it or load a scene
    f(o);
    // Children may be added while visiting; index loop keeps iterators valid.
    for (size_t i = 0; i < o.childCount(); ++i) forSubtree(o.child(i), f);
}

}  // namespace

SceneRuntime::~SceneRuntime() {
    clear();
}

void SceneRuntime::registerScene(int buildIndex, std::string name, platform::SceneBuilder builder) {
    registry_[buildIndex] = Entry{std::move(name), std::move(builder)};
}

// Gives an empty name until a registered scene has been loaded, since activeIndex_ starts at -1.
std::string SceneRuntime::activeSceneName() const {
    auto it = registry_.find(activeIndex_);
    return it == registry_.end() ? std::string() : it->second.name;
}

// An unknown index is refused before anything is torn down. Otherwise the old scene goes
// completely before the builder runs, and the new components wake only after it returns.
void SceneRuntime::loadSceneNow(int buildIndex) {
    auto it = registry_.find(buildIndex);
    if (it == registry_.end()) {
        platform::logError("Scene with build index " + std::to_string(buildIndex) +
                           " is not in the build; the loaded scene stays");
        return;
    }
    // Unload: every object that is not persistent goes, with its destroy notifications.
    std::vector<std::shared_ptr<SceneObject>> doomed;
    // Collected first because teardownObject erases from roots_, which would invalidate this loop.
    for (auto& r : roots_)
        if (!r->isPersistent()) doomed.push_back(r);
    for (auto& r : doomed) teardownObject(*r);
    activeIndex_ = buildIndex;
    // A counter rather than a flag, so a load nested inside a builder does not end deferral for
    // the outer one.
    ++buildDepth_;
    it->second.builder();
    --buildDepth_;
    // Runs after the decrement, so a component that an awake() attaches is activated at once
    // instead of landing in deferred_ again.
    runDeferredActivations();
}

Ref<SceneObject> SceneRuntime::createObject(std::string name) {
    auto o = std::make_shared<SceneObject>(std::move(name));
    o->setHost(this);
    roots_.push_back(o);
    return Ref<SceneObject>(o);
}

// A template gets no host and is not listed in roots_, so searches and scene loads pass it by; the
// returned pointer is what owns it.
std::shared_ptr<SceneObject> SceneRuntime::createTemplate(std::string name) {
    return std::make_shared<SceneObject>(std::move(name));
}

// Copies depth first, recording each original with its copy in map and listing the new components
// in cloned. References between them are not adjusted here; instantiate does that through onCloned
// once the tree is complete.
std::shared_ptr<SceneObject> SceneRuntime::cloneTree(const SceneObject& src,
                                                     platform::CloneMap& map,
                                                     std::vector<Component*>& cloned) const {
    auto copy = std::make_shared<SceneObject>(src.name());
    map.add(&src, copy);
    copy->setTag(src.tag());
    copy->setLayer(src.layer());
    copy->setLocalPosition(src.localPosition());
    copy->setLocalRotation(src.localRotation());
    copy->setLocalScale(src.localScale());
    // Set the flag directly: the copy is not live yet, so no lifecycle runs.
    if (!src.activeSelf()) copy->setActive(false);
    for (auto& c : src.components()) {
        if (c->isDestroyed()) continue;
        auto cc = c->clone();
        if (!cc) {
            platform::logWarning("Component " + c->typeName() + " on " + src.name() +
                                 " cannot be copied; the copy goes without it");
            continue;
        }
        map.add(c.get(), cc);
        cloned.push_back(cc.get());
        copy->attachComponent(cc);
    }
    for (auto& ch : src.children()) {
        if (ch->isDestroyed()) continue;
        copy->insertChild(cloneTree(*ch, map, cloned));
    }
    return copy;
}

Ref<SceneObject> SceneRuntime::instantiate(const SceneObject& original, glm::vec3 position,
                                           glm::quat rotation, SceneObject* parent) {
    platform::CloneMap map;
    std::vector<Component*> cloned;
    cloned.reserve(16);
    auto copy = cloneTree(original, map, cloned);
    // Waits for the full copy, because a component may refer to an object or component that
    // cloneTree reaches later.
    for (auto* c : cloned) c->onCloned(map);
    if (parent)
        parent->insertChild(copy);
    else
        roots_.push_back(copy);
    // The placement is in world space, so it is applied after the parent is known. Activation
    // comes last, so awake() and onEnable() see the final parent and position.
    copy->setPosition(position);
    copy->setRotation(rotation);
    copy->setHost(this);
    if (buildDepth_ > 0) {
        // Inactive parts are queued as well; runDeferredActivations decides by their state when
        // the build ends.
        forSubtree(*copy, [&](SceneObject& o) {
            for (auto& c : o.components()) deferred_.push_back(c);
        });
    } else if (copy->activeInHierarchy()) {
        activateSubtree(*copy);
    }
    return Ref<SceneObject>(copy);
}

Ref<SceneObject> SceneRuntime::instantiate(const SceneObject& original, SceneObject* parent) {
    // Keeps the original's local placement under the new parent.
    glm::vec3 pos = original.localPosition();
    glm::quat rot = original.localRotation();
    // The other overload takes a world placement, so the local one is converted here. Under an
    // unrotated, unscaled parent at (10, 0, 0), a local (1, 2, 3) becomes (11, 2, 3). Without a
    // parent the local values serve as world values.
    if (parent) {
        pos = parent->transformPoint(pos);
        rot = parent->rotation() * rot;
    }
    return instantiate(original, pos, rot, parent);
}

void SceneRuntime::dontDestroyOnLoad(SceneObject& object) {
    if (object.parent()) object.setParent(nullptr, true);  // only whole trees survive a load
    // loadSceneNow tests this flag on roots only, so a persistent root carries its whole subtree
    // through the load. clear() ignores it.
    object.setPersistentFlag(true);
}

SceneObject* SceneRuntime::findFirst(bool includeInactive,
                                     const std::function<bool(SceneObject&)>& matches) const {
    std::function<SceneObject*(SceneObject&)> visit = [&](SceneObject& o) -> SceneObject* {
        // Rejecting an object here also skips everything below it.
        if (o.isDestroyed() || (!includeInactive && !o.activeInHierarchy())) return nullptr;
        if (matches(o)) return &o;
        for (auto& ch : o.children())
            if (SceneObject* found = visit(*ch)) return found;
        return nullptr;
    };
    for (auto& r : roots_)
        if (SceneObject* found = visit(*r)) return found;
    return nullptr;
}

// The search works on objects, so the matching component is passed out through the captured
// variable. Only the object's active state counts: a disabled component on an active object is
// still found.
Component* SceneRuntime::findObjectOfType(const std::function<bool(Component&)>& isOfClass,
                                          bool includeInactive) const {
    Component* found = nullptr;
    findFirst(includeInactive, [&](SceneObject& o) {
        for (auto& c : o.components())
            if (!c->isDestroyed() && isOfClass(*c)) {
                found = c.get();
                return true;
            }
        return false;
    });
    return found;
}

SceneObject* SceneRuntime::findObject(const std::string& name) const {
    return findFirst(false, [&](SceneObject& o) { return o.name() == name; });
}

void SceneRuntime::componentAttached(Component& c) {
    if (buildDepth_ > 0) {
        deferred_.push_back(c.weak_from_this());
        return;
    }
    // On an inactive object nothing happens yet; activeChanged wakes the component when the object
    // comes on.
    if (c.object().activeInHierarchy()) activateComponent(c);
}

SceneRuntime::Held SceneRuntime::hold(Component& c) {
    return {c.shared_from_this(), c.hasObject() ? c.object().shared_from_this() : nullptr};
}

// Has two stages: awake() once in a component's life, then onEnable() each time it becomes active
// and enabled. The awoken and enableNotified flags make repeated calls harmless, which matters
// because deferred_ can hold the same component twice, for example once for being attached and
// once for its object being switched on.
void SceneRuntime::activateComponent(Component& c) {
    if (c.isDestroyed()) return;
    const Held held = hold(c);
    const auto& self = held.component;
    if (!ComponentAccess::awoken(c)) {
        // Set before awake(), so a nested activation from inside it cannot run it a second time.
        ComponentAccess::awoken(c) = true;
        ComponentAccess::creationOrder(c) = nextCreationOrder_++;
        // Listed before awake() too, so components created in there come after this one in both
        // the numbering and the list.
        updateOrder_.push_back(self);
        const unsigned hooks = c.hooks();
        if (hooks & Component::kHookUpdate) stepOrder_.push_back({self, &c});
        if (hooks & Component::kHookContacts) PhysicsWorld::listenerJoined(c);
        c.awake();
    }
    // Read after awake(), which may have disabled the component or switched its object off.
    if (c.enabled() && !ComponentAccess::enableNotified(c) && c.hasObject() &&
        c.object().activeInHierarchy()) {
        ComponentAccess::enableNotified(c) = true;
        c.onEnable();
        if (!c.hasStarted()) startQueue_.push_back(self);
    }
}

void SceneRuntime::activateSubtree(SceneObject& o) {
    forSubtree(o, [&](SceneObject& x) {
        // A child that is itself switched off stays as it is when its parent comes on.
        if (!x.activeInHierarchy()) return;
        // Copy: a creation step may add components to its own object.
        auto comps = x.components();
        for (auto& c : comps) activateComponent(*c);
    });
}

// Goes by enableNotified rather than by the active state, so only components that had onEnable()
// get an onDisable(), and a repeated call does nothing.
void SceneRuntime::deactivateSubtree(SceneObject& o) {
    forSubtree(o, [&](SceneObject& x) {
        auto comps = x.components();
        for (auto& c : comps)
            if (ComponentAccess::enableNotified(*c)) {
                ComponentAccess::enableNotified(*c) = false;
                c->onDisable();
            }
    });
}

// During a build only switching on is deferred. Switching off acts at once, and entries already in
// deferred_ are dropped later if their object is still inactive.
void SceneRuntime::activeChanged(SceneObject& o, bool nowActive) {
    if (buildDepth_ > 0 && nowActive) {
        forSubtree(o, [&](SceneObject& x) {
            for (auto& c : x.components()) deferred_.push_back(c);
        });
        return;
    }
    if (nowActive)
        activateSubtree(o);
    else
        deactivateSubtree(o);
}

void SceneRuntime::componentEnabledChanged(Component& c, bool enabled) {
    // No notification is due on an inactive object; activateComponent reads the enabled flag when
    // the object comes on.
    if (!c.object().activeInHierarchy()) return;
    if (enabled) {
        if (buildDepth_ > 0)
            deferred_.push_back(c.weak_from_this());
        else
            activateComponent(c);
    } else if (ComponentAccess::enableNotified(c)) {
        ComponentAccess::enableNotified(c) = false;
        const Held held = hold(c);
        c.onDisable();
    }
}

// The target stays live until endOfFrame. The pending mark keeps a second request out of the
// queue.
void SceneRuntime::requestDestroy(Object& target) {
    if (target.isDestroyed() || target.isDestroyPending()) return;
    ObjectAccess::markDestroyPending(target);
    destroyQueue_.push_back(weakOf(target));
}

void SceneRuntime::reparented(SceneObject& o, SceneObject* newParent) {
    const bool before = o.activeInHierarchy();
    // Keeps the object alive between leaving its old owner and joining the new one.
    auto self = o.shared_from_this();
    if (SceneObject* old = o.parent())
        old->removeChild(&o);
    else
        roots_.erase(std::remove(roots_.begin(), roots_.end(), self), roots_.end());
    if (newParent)
        newParent->insertChild(self);
    else
        roots_.push_back(self);
    if (newParent && newParent->host() != this) o.setHost(newParent->host());
    const bool after = o.activeInHierarchy();
    // Only a real change is announced: moving an enabled object from an inactive parent to an
    // active one gives false then true, and its subtree is activated.
    if (before != after) activeChanged(o, after);
}

void SceneRuntime::startPending() {
    // Components started this frame may enable others; those start next frame.
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (auto& w : queue) {
        auto c = w.lock();
        // A component disabled before its turn is dropped here, and enabling it again queues it
        // anew. One switched off and on before its start is queued twice; the second entry fails
        // the hasStarted() test.
        if (!c || c->isDestroyed() || c->hasStarted() || !c->isActiveAndEnabled()) continue;
        ComponentAccess::started(*c) = true;
        const Held held = hold(*c);
        c->start();
    }
}

void SceneRuntime::updateAll() {
    const size_t n = stepOrder_.size();  // components created during the step wait for the next
    // No handle is taken per component: what a scene loaded at once tears down meanwhile is
    // kept until the pass is over (see detach), so the component running and the ones after it
    // stay readable; torn down, they read as inactive.
    ++stepping_;
    for (size_t i = 0; i < n; ++i) {
        const Stepper& entry = stepOrder_[i];
        if (entry.life.expired()) {
            ++staleEntries_;
            continue;
        }
        // Taken out of the entry before the call: update() may create components, and a growing
        // stepOrder_ would leave entry dangling.
        Component& component = *entry.component;
        if (component.hasStarted() && component.isActiveAndEnabled()) component.update();
    }
    // Only the outermost pass lets go of the torn-down objects, as an outer one may still read
    // them.
    if (--stepping_ == 0) released_.clear();
    // Compacts only after the loop, because it shifts indices, and only when the dead share is
    // worth the work: 400 entries need more than 100 dead ones, while 100 entries need more than
    // 64.
    if ((staleEntries_ > 64 && staleEntries_ > stepOrder_.size() / 4) ||
        (torndown_ > 64 && torndown_ > updateOrder_.size() / 4))
        compact();
    // Stale entries are counted afresh each pass, whereas torndown_ adds up until compact() resets
    // it.
    staleEntries_ = 0;
}

// remove_if keeps the survivors in sequence, so both lists stay in creation order.
void SceneRuntime::compact() {
    torndown_ = 0;
    const auto expired = [](const auto& w) { return w.expired(); };
    updateOrder_.erase(std::remove_if(updateOrder_.begin(), updateOrder_.end(), expired),
                       updateOrder_.end());
    stepOrder_.erase(std::remove_if(stepOrder_.begin(), stepOrder_.end(),
                                    [](const Stepper& s) { return s.life.expired(); }),
                     stepOrder_.end());
}

// Whatever the components save at these moments is committed as one, so a kill in the
// middle leaves the save of one moment, never half of one and half of another.
void SceneRuntime::broadcastPause(bool paused) {
    platform::SaveTransaction saves;
    forEachActive([paused](Component& c) { c.onApplicationPause(paused); });
}

void SceneRuntime::broadcastQuit() {
    platform::SaveTransaction saves;
    forEachActive([](Component& c) { c.onApplicationQuit(); });
}

void SceneRuntime::broadcastGUI() {
    forEachActive([](Component& c) { c.onGUI(); });
}

// Callbacks run while the component is still attached and not yet marked destroyed, so they can
// use its object. A component that never woke gets no onDestroy().
void SceneRuntime::teardownComponent(Component& c) {
    if (c.isDestroyed()) return;
    // Erasing the component from its object may drop the last other owner, and its callbacks may
    // release the object.
    const Held held = hold(c);
    ++torndown_;
    if (ComponentAccess::awoken(c) && (c.hooks() & Component::kHookContacts))
        PhysicsWorld::listenerLeft(c);
    if (ComponentAccess::enableNotified(c)) {
        ComponentAccess::enableNotified(c) = false;
        c.onDisable();
    }
    if (ComponentAccess::awoken(c)) c.onDestroy();
    ObjectAccess::markDestroyed(c);
    if (c.hasObject()) c.object().eraseComponent(&c);
}

void SceneRuntime::markSubtreeDestroyed(SceneObject& o) {
    forSubtree(o, [this](SceneObject& x) {
        // Counted like a component destroyed alone, so the frame lists drop them in time
        // (their entries keep each component's memory until they are dropped).
        torndown_ += x.components().size();
        for (auto& c : x.components()) ObjectAccess::markDestroyed(*c);
        ObjectAccess::markDestroyed(x);
    });
}

void SceneRuntime::teardownObject(SceneObject& o) {
    if (o.isDestroyed()) return;
    auto self = o.shared_from_this();
    // Disable and destroy notifications first, while the whole tree still reads as present.
    forSubtree(o, [](SceneObject& x) {
        auto comps = x.components();
        for (auto& c : comps)
            if (ComponentAccess::enableNotified(*c)) {
                ComponentAccess::enableNotified(*c) = false;
                c->onDisable();
            }
    });
    // A second pass, so the first onDestroy() comes only after the onDisable() calls for the whole
    // tree. The isDestroyed() test skips components that an earlier callback has already torn
    // down.
    forSubtree(o, [](SceneObject& x) {
        auto comps = x.components();
        for (auto& c : comps)
            if (ComponentAccess::awoken(*c) && !c->isDestroyed()) c->onDestroy();
    });
    markSubtreeDestroyed(o);
    detach(o);
}

// The local handle keeps the object valid after its parent or roots_ lets go. During an update
// pass it moves to released_, because updateAll holds plain pointers to components.
void SceneRuntime::detach(SceneObject& o) {
    auto self = o.shared_from_this();
    if (SceneObject* p = o.parent())
        p->removeChild(&o);
    else
        roots_.erase(std::remove(roots_.begin(), roots_.end(), self), roots_.end());
    o.setHost(nullptr);
    if (stepping_ > 0) released_.push_back(std::move(self));
}

void SceneRuntime::endOfFrame() {
    // Destroy callbacks may destroy more; keep going until the queue is empty.
    while (!destroyQueue_.empty()) {
        // Moved out because teardown callbacks append to destroyQueue_; the outer loop picks those
        // up in the same frame.
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& w : queue) {
            auto target = w.lock();
            // A target may already have gone along with its parent earlier in this queue.
            if (!target || target->isDestroyed()) continue;
            if (auto* o = dynamic_cast<SceneObject*>(target.get()))
                teardownObject(*o);
            else if (auto* c = dynamic_cast<Component*>(target.get()))
                teardownComponent(*c);
        }
    }
    if (pendingLoad_) {
        int index = *pendingLoad_;
        // Cleared before loading, so a loadScene() made by the new scene's builder or awake()
        // survives until the next endOfFrame.
        pendingLoad_.reset();
        loadSceneNow(index);
    }
}

void SceneRuntime::runDeferredActivations() {
    auto list = std::move(deferred_);
    deferred_.clear();
    for (auto& w : list) {
        auto c = w.lock();
        // Tested now rather than when queued: objects the builder left inactive wait for
        // activeChanged.
        if (c && c->hasObject() && c->object().activeInHierarchy()) activateComponent(*c);
    }
}

void SceneRuntime::clear() {
    // A copy, since teardownObject removes each root from roots_.
    auto roots = roots_;
    for (auto& r : roots) teardownObject(*r);
    roots_.clear();
    updateOrder_.clear();
    stepOrder_.clear();
    startQueue_.clear();
    destroyQueue_.clear();
    deferred_.clear();
}

}  // namespace engine
