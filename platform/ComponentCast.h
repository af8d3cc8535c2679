#pragma once

#include <cstddef>
#include <type_traits>
#include <vector>

#include "platform/Component.h"

namespace platform {

// The component as a T, or nullptr: what dynamic_cast<T*> answers, without its cost on every
// lookup. Whether (and at which offset) a concrete component class is a T never changes, so
// each T keeps a table indexed by the concrete class' index, filled by one dynamic_cast per
// class. Lookups run every frame for every widget and key, and the casts' type-name compares
// were the largest cost of a frame.
template <class T>
T* componentCast(Component* c) {
    static_assert(std::is_base_of_v<Component, T> || std::is_polymorphic_v<T>);
    if (!c) return nullptr;
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
        return c;
    } else {
        struct Answer {
            std::ptrdiff_t offset = 0;  // from the Component to the T inside it
            signed char isT = -1;       // -1: not asked yet
        };
        thread_local std::vector<Answer> answers;
        const std::size_t index = c->classIndex();
        char* base = reinterpret_cast<char*>(c);
        if (index < answers.size() && answers[index].isT >= 0)
            return answers[index].isT ? reinterpret_cast<T*>(base + answers[index].offset)
                                      : nullptr;
        auto* t = dynamic_cast<std::remove_cv_t<T>*>(c);
        if (index >= answers.size()) answers.resize(index + 1);
        answers[index] = {t ? reinterpret_cast<char*>(t) - base : 0,
                          static_cast<signed char>(t ? 1 : 0)};
        return t;
    }
}

template <class T>
const T* componentCast(const Component* c) {
    return componentCast<const T>(const_cast<Component*>(c));
}

}  // namespace platform
