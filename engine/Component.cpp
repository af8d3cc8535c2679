/*
 * Passes a component's enable and destroy requests to the host of its owning object, and gives
 * component classes an index and a readable name. Without a host, enabling only changes the flag
 * and destroying removes the component from its owner directly.
 */
#include "platform/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "platform/SceneObject.h"

namespace platform {

Ref<SceneObject> Component::objectRef() const {
    return owner_ ? owner_->ref() : Ref<SceneObject>();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the host is told, so code run by the notification already sees the new state.
    enabled_ = enabled;
    if (owner_ && owner_->host()) owner_->host()->componentEnabledChanged(*this, enabled);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !isDestroyed() && owner_ && owner_->activeInHierarchy();
}

void Component::destroy() {
    if (owner_ && owner_->host()) {
        owner_->host()->requestDestroy(*this);
    } else if (owner_) {
        // This may free the component, so touch no member afterwards.
        owner_->eraseComponent(this);  // a template's component: nothing is running it
    }
}

// Numbers follow the order of first request, from 0, so they hold within one run only and must not
// be saved. The lock lets several threads ask at once.
std::size_t Component::indexOfClass(const std::type_info& type) {
    static std::mutex lock;
    static std::unordered_map<std::type_index, std::size_t> indices;
    const std::lock_guard<std::mutex> guard(lock);
    return indices.try_emplace(std::type_index(type), indices.size()).first->second;
}

std::string Component::className(const std::type_info& type) {
    const char* mangled = type.name();
    int status = 0;
    // The demangler allocates with malloc, so the buffer must go back through free, not delete.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    std::string out;
    out.reserve(name.size());
    // Turns "platform::Camera" into "platform.Camera"; a single colon is kept.
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += name[i];
        }
    }
    return out;
}

}  // namespace platform
