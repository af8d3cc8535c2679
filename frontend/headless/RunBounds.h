#pragma once

// The largest numbers the command line and scripts take (the README lists them). Every frame
// count and time a run works with then stays exact, finite and within a long long; anything
// beyond is refused when it is read, never wrapped or rounded into something else.
struct RunBounds {
    static constexpr long long kMaxFrames =
        1'000'000'000;                                   // --frames, `frames`: 193 days at 60 fps
    static constexpr double kMaxSeconds = 10'000'000.0;  // --seconds, `wait`: 116 days
    static constexpr double kMaxPixel = 16384.0;  // `tap-at` X and Y, the largest screen side
};
