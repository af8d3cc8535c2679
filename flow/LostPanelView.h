#pragma once

#include <string>

#include "platform/Ref.h"
#include "ui/ViewBase.h"

namespace platform {
class Label;
}

// The lost screen: names the level just failed, with the reload and next-level buttons.
class LostPanelView : public platform::Cloneable<LostPanelView, Kestrune::UIViewManager::ViewBase> {
  public:
    // Designer-set.
    platform::Ref<platform::Label> levelText;

    // "LEVEL n FAILED!"
    static std::string FailedText(int levelNumber);

    void onEnable() override;
};
