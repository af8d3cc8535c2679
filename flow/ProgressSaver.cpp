#include "flow/ProgressSaver.h"

#include "board/Grid.h"
#include "economy/BoxGenerator.h"
#include "economy/KeyGenerator.h"
#include "foundation/SaveManager.h"

void ProgressSaver::SaveBeforeSceneLoad() {
    // Through each saver's own pause moment, so what is saved stays defined in one place.
    if (Grid* grid = Grid::Existing()) grid->onApplicationPause(true);
    if (KeyGenerator* keys = KeyGenerator::Existing()) keys->onApplicationPause(true);
    if (BoxGenerator* boxes = BoxGenerator::Existing()) boxes->onApplicationPause(true);
    if (auto* save = Kestrune::SaveManager::SaveManager::Existing()) save->onApplicationPause(true);
}
