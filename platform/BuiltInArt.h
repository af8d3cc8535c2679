#pragma once

#include <algorithm>
#include <array>
#include <string_view>

namespace platform {

// The meshes, sprites and sound clips every front end provides by name. Designer data may name only
// these (or none, ""): the window draws and synthesises each of them, and a headless run, which
// shows and plays nothing, refuses the same names, so a typo stops the start everywhere instead
// of drawing a blank square in the window.
struct BuiltInArt {
    static constexpr std::array<std::string_view, 4> kSprites{"dollar", "gem", "coin", "star"};
    static constexpr std::array<std::string_view, 17> kClips{
        "tap",  "pick", "drop", "land", "whoosh", "merge", "combo",   "coin", "unlock",
        "lock", "fail", "deny", "buy",  "click",  "pop",   "fanfare", "music"};

    // Meshes a designed object (a level's prop) may use; the window makes each of them.
    static constexpr std::array<std::string_view, 8> kMeshes{"cube", "box",  "key",    "slot",
                                                             "lock", "quad", "sphere", "cylinder"};

    static bool isMesh(std::string_view name) {
        return std::find(kMeshes.begin(), kMeshes.end(), name) != kMeshes.end();
    }
    static bool isSprite(std::string_view name) {
        return std::find(kSprites.begin(), kSprites.end(), name) != kSprites.end();
    }
    static bool isClip(std::string_view name) {
        return std::find(kClips.begin(), kClips.end(), name) != kClips.end();
    }
};

}  // namespace platform
