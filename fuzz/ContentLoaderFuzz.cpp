// One designer data file, as a careless or hostile edit leaves it, read by the game's loader
// for it (KK_FUZZ_CONTENT names the file): it is taken, or refused with a content error naming
// a file and field. Any other way out (a crash, another exception, a sanitizer report) is a
// finding.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "board/BoardContent.h"
#include "economy/EconomyContent.h"
#include "flow/KestruneConfig.h"
#include "flow/LevelPanelsContent.h"
#include "flow/LevelsContent.h"
#include "flow/PanelsContent.h"
#include "foundation/ContentFile.h"
#include "fuzz/FuzzSession.h"
#include "onboarding/TutorialContent.h"
#include "presentation/AudioClipList.h"
#include "presentation/CameraContent.h"
#include "presentation/EffectsCatalogue.h"
#include "presentation/HapticSettings.h"
#include "services/RemoteConfigData.h"

namespace {

void loadTheFile(const std::string& name) {
    if (name == "keys" || name == "economy" || name == "boxes") {
        EconomyContent::Load();
    } else if (name == "board") {
        BoardContent::Load(20);
    } else if (name == "panels") {
        PanelsContent::Load();
    } else if (name == "effects") {
        EffectsCatalogue::Load(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    } else if (name == "sounds") {
        AudioClipList::Load();
    } else if (name == "haptics") {
        KestruneHapticManager::HapticSettings::Load();
    } else if (name == "levels") {
        LevelsContent::Load().BuildTemplates();
    } else if (name == "level_panels") {
        LevelPanelsContent::Load();
    } else if (name == "camera") {
        CameraContent::Load();
    } else if (name == "remote_defaults") {
        Kestrune::RemoteConfig::RemoteConfigData records;
        records.LoadDefaults();
    } else if (name == "KestruneConfig") {
        KestruneConfig::Load();
    } else if (name == "tutorial") {
        TutorialContent::Load();
    } else {
        __builtin_trap();  // a build for a file this target does not know
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzSession& session = FuzzSession::get();
    const std::string name = KK_FUZZ_CONTENT;
    {
        std::ofstream out(session.contentDir() / (name + ".json"),
                          std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        loadTheFile(name);
    } catch (const Kestrune::Core::ContentError& e) {
        // It names a file: this one, or one checked against it (a smaller key catalogue makes
        // economy.json's counts wrong).
        if (std::string(e.what()).find(".json") == std::string::npos) __builtin_trap();
    }
    session.engine().scenes().clear();  // templates the loader made
    return 0;
}
