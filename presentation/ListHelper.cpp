/*
 * Switches the objects of a list off, all of them or all but one, skipping empty references.
 */
#include "presentation/ListHelper.h"

#include <fmt/format.h>

#include "platform/Log.h"
#include "platform/SceneObject.h"

void ListHelper::DisableAllObjectsOnList(
    const std::vector<platform::Ref<platform::SceneObject>>& list) {
    for (const auto& o : list)
        if (o) o->setActive(false);
}

void ListHelper::EnableGameObjWithIndex(
    int index, const std::vector<platform::Ref<platform::SceneObject>>& list) {
    DisableAllObjectsOnList(list);
    if (index >= 0 && static_cast<size_t>(index) < list.size()) {
        // An empty reference at a valid index activates nothing and gives no warning; the others
        // stay off.
        if (const auto& o = list[static_cast<size_t>(index)]) o->setActive(true);
        return;
    }
    platform::logWarning(fmt::format("There is no item on given index => '{}'", index));
}
