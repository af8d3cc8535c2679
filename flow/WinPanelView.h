#pragma once

#include "ui/ViewBase.h"

// The won screen, with the next-level button.
class WinPanelView : public platform::Cloneable<WinPanelView, Kestrune::UIViewManager::ViewBase> {};
