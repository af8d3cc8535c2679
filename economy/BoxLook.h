#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class WorldText;
}

// The box as the player sees it once it is filled: its locks stand centred in even rows
// (however many the box got) and its money is printed on the lid. Runs at the box's start,
// after the generator has put the locks in; it moves lock places only, never a lock's data.
class BoxLook : public platform::Cloneable<BoxLook> {
  public:
    platform::Ref<platform::WorldText> moneyText;  // designer-set on the template

    void start() override;
    void onCloned(const platform::CloneMap& map) override;
    std::string describe() const override;
};
