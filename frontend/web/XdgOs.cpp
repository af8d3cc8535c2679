#include "engine/XdgOs.h"

// In the browser the save lives in the page's own storage and there is no file browser to
// start: asking to open a folder says so and does nothing.
namespace engine {

XdgOs::XdgOs(platform::Log& log, std::string program) : log_(log), program_(std::move(program)) {}

XdgOs::~XdgOs() = default;

// No program is ever started here.
int XdgOs::childrenRunning() {
    return 0;
}

void XdgOs::reap() {}

bool XdgOs::openFolder(const std::filesystem::path& folder) {
    log_.write(platform::LogLevel::Warning,
               "Cannot open folder \"" + folder.string() +
                   "\": the browser keeps the game's files in its own storage, with no folder "
                   "to show.");
    return false;
}

}  // namespace engine
