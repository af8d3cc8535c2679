/*
 * Keeps a single named factory and calls it for each requested policy; registering again replaces
 * both the name and the factory.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/Autoplay.h"

namespace engine {

// Holds the one autoplay policy the game registered for this session.
class AutoplayRegistry final : public platform::Autoplay {
  public:
    void registerPolicy(std::string name, Factory factory) override {
        name_ = std::move(name);
        factory_ = std::move(factory);
    }
    bool hasPolicy() const override { return static_cast<bool>(factory_); }
    // An empty factory counts as no policy, so a name stored with it is not reported.
    std::string policyName() const override { return factory_ ? name_ : std::string(); }
    std::unique_ptr<platform::AutoplayPolicy> createPolicy() const override {
        return factory_ ? factory_() : nullptr;
    }

  private:
    std::string name_;
    Factory factory_;
};

}  // namespace engine
