#pragma once

#include "ui/ViewBase.h"

// A panel for gesture hints; scene content may show it, no game state does.
class GesturePanelView
    : public platform::Cloneable<GesturePanelView, Kestrune::UIViewManager::ViewBase> {};
