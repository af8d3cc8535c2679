#pragma once

// How a screen element comes in or goes out.
enum class TransitionType : int { Scale = 0, Fade = 1, Slide = 2 };
