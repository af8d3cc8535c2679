#pragma once

#include "platform/Component.h"

// Keeps the scene object it sits on, with its children, alive across scene loads. Scene
// content uses either of the two classes; they behave the same.

namespace Kestrune::Core {

class DontDestroyOnLoad : public platform::Cloneable<DontDestroyOnLoad> {
  public:
    void awake() override;
};

}  // namespace Kestrune::Core

class DontDestroyOnLoad : public platform::Cloneable<DontDestroyOnLoad> {
  public:
    void awake() override;
};
