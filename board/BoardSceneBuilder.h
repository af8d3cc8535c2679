#pragma once

#include "board/BoardContent.h"
#include "board/BoardSceneParts.h"

// Builds the board part of the game scene from its content: the ground, the main camera and
// light, every key slot with its blanks, completion marker, lock and pop-up place, the grid,
// the input manager and the key template. Call it from a scene builder.
BoardSceneParts buildBoard(const BoardContent& content);
