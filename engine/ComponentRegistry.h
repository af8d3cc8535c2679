#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/Component.h"

namespace engine {

// The enabled components of one kind, in the order they were enabled. Components add themselves
// in onEnable and leave in onDisable (which also runs when they are destroyed or their object goes
// inactive), so the engine's stages visit only what is live without walking the scene tree.
// Entries are weak: a component freed without its notifications simply drops out.
template <class T>
class ComponentRegistry {
  public:
    static ComponentRegistry& instance() {
        static ComponentRegistry registry;
        return registry;
    }

    void add(T& c) {
        remove(c);
        entries_.push_back(Entry{&c, std::static_pointer_cast<T>(c.shared_from_this())});
    }
    void remove(T& c) {
        entries_.erase(
            std::remove_if(entries_.begin(), entries_.end(),
                           [&c](const Entry& e) { return e.ptr == &c || e.alive.expired(); }),
            entries_.end());
    }
    // Live entries (not destroyed), in enable order, as a copy: safe to use while callbacks run
    // (the scene keeps each one alive until the end of the frame).
    std::vector<T*> live() const {
        std::vector<T*> out;
        out.reserve(entries_.size());
        for (auto& e : entries_)
            if (!e.alive.expired() && !e.ptr->isDestroyed()) out.push_back(e.ptr);
        return out;
    }
    // Visits live entries in place. Only for queries that run no game code (nothing can register,
    // unregister or free a component meanwhile).
    template <class F>
    void forEachQuick(F&& f) const {
        for (auto& e : entries_)
            if (!e.alive.expired() && !e.ptr->isDestroyed()) f(*e.ptr);
    }
    size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        T* ptr;
        std::weak_ptr<T> alive;
    };
    std::vector<Entry> entries_;
};

}  // namespace engine
