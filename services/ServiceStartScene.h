#pragma once

#include "platform/Component.h"

// The analytics and remote-configuration service's start scene: asks the service for the
// remote values and opens the next scene (build index 1) once they are there.
class ServiceStartScene : public platform::Cloneable<ServiceStartScene> {
  public:
    int nextBuildIndex = 1;

    void start() override;
    void update() override;
    std::string describe() const override;

  private:
    bool opened_ = false;
};
