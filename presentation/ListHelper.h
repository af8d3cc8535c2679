#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Ref.h"

namespace platform {
class SceneObject;
}

// Small list chores scenes share.
class ListHelper {
  public:
    ListHelper() = delete;

    // Adds the item at the end unless the list holds it already.
    template <class T>
    static void AddToList(const T& item, std::vector<T>& list) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    // Removes the first occurrence, if any.
    template <class T>
    static void RemoveFromList(const T& item, std::vector<T>& list) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it != list.end()) list.erase(it);
    }

    static void DisableAllObjectsOnList(
        const std::vector<platform::Ref<platform::SceneObject>>& list);
    // Deactivates every object, then activates the one at `index`; an index outside the list
    // (negative ones included) warns and activates nothing.
    static void EnableGameObjWithIndex(
        int index, const std::vector<platform::Ref<platform::SceneObject>>& list);
};
