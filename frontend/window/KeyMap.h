#pragma once

#include <SDL_keycode.h>

#include "platform/Input.h"

// SDL keys to the game's key codes; KeyCode::None for keys the game has no name for.
class KeyMap {
  public:
    static platform::KeyCode fromSdl(SDL_Keycode key);
};
