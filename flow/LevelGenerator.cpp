/*
 * Swaps the level content under one parent object: the old children are marked for destruction,
 * then the new level's template is instantiated there. The name of the last level built is kept
 * for describe.
 */
#include "flow/LevelGenerator.h"

#include <vector>

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"

namespace Managers {

void LevelGenerator::GenerateLevel(const GameLevelData& level) {
    platform::SceneObject* parent = levelParent.get();
    if (!parent) {
        platform::logError("The level generator has no level parent; level \"" + level.name +
                           "\" is not built");
        return;
    }
    // Clearing comes before instantiate, so the new copy is not among the children to destroy. A
    // level without a template still clears the parent, but leaves the built name unchanged.
    ClearPreviousLevelObjects();
    if (!level.levelTemplate) return;
    platform::scenes().instantiate(*level.levelTemplate, parent);
    builtLevelName_ = level.name;
}

void LevelGenerator::ClearPreviousLevelObjects() {
    platform::SceneObject* parent = levelParent.get();
    if (!parent || parent->childCount() == 0) return;
    // The children are gathered first so that the loop calling destroy does not depend on the
    // parent's child list staying the same.
    std::vector<platform::SceneObject*> snapshot;
    for (size_t i = 0; i < parent->childCount(); ++i) snapshot.push_back(&parent->child(i));
    for (platform::SceneObject* child : snapshot) platform::scenes().destroy(*child);
}

std::string LevelGenerator::describe() const {
    return "level " + builtLevelName_;
}

}  // namespace Managers
