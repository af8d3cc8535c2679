#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/StateSections.h"

namespace engine {

// The engine's list of state-dump sections, kept in the order they were added.
class StateSectionRegistry final : public platform::StateSections {
  public:
    bool add(const std::string& name, Provider provider) override;
    void remove(const std::string& name) override;
    bool has(const std::string& name) const override;
    std::vector<std::string> names() const override;
    nlohmann::json collect() const override;
    nlohmann::json collectSection(const std::string& name) const override;

    // Names the dump itself uses at its top level.
    static bool isReserved(const std::string& name);

  private:
    std::vector<std::pair<std::string, Provider>> sections_;
};

}  // namespace engine
