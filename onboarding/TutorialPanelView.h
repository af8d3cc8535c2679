#pragma once

#include "ui/ViewBase.h"

// The tutorial's overlay: it holds the pointers and has no behaviour of its own. The tutorial
// shows and hides it by activating its object, not through the view manager.
class TutorialPanelView
    : public platform::Cloneable<TutorialPanelView, Kestrune::UIViewManager::ViewBase> {};
