#pragma once

// Something the player picks up and puts down with taps.
class IInteractable {
  public:
    virtual ~IInteractable() = default;
    virtual void Select() = 0;
    virtual void UnSelect() = 0;
};
