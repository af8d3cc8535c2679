#pragma once

#include <string>

#include "platform/Input.h"

// One clip of the clip list.
struct AudioClipInfo {
    std::string soundName;  // designer label
    float volume = 1.0f;
    platform::KeyCode keyCode = platform::KeyCode::None;  // developer shortcut
    std::string audioClip;  // clip name the audio output plays; empty = no clip
};
