#pragma once

// The screen side a slide comes from or goes to; Custom uses a point in the scene.
enum class SlideDirection : int { Up = 0, Down = 1, Right = 2, Left = 3, Custom = 4 };
