#pragma once

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/TempDir.h"

namespace kktest {

// A copy of the game's content folder in which a test changes designer files:
//     FlowContentCopy content;
//     content.edit("KestruneConfig", [](nlohmann::json& j) { j["sceneModeEnabled"] = true; });
class FlowContentCopy {
  public:
    FlowContentCopy() {
        std::filesystem::copy(KK_SOURCE_CONTENT_DIR, dir_.path(),
                              std::filesystem::copy_options::recursive);
    }
    template <class F>
    void edit(const std::string& name, F change) {
        const std::filesystem::path file = dir_.path() / (name + ".json");
        nlohmann::json j = nlohmann::json::parse(std::ifstream(file));
        change(j);
        std::ofstream(file) << j.dump(2);
    }
    const std::filesystem::path& path() const { return dir_.path(); }

  private:
    TempDir dir_;
};

}  // namespace kktest
