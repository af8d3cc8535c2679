#include "flow/JumpToDirectory.h"

#include "platform/Log.h"
#include "platform/Os.h"

void JumpToDirectory::JumpToSelectedDir() {
    const int index = static_cast<int>(selectedDirPath);
    if (index < 0 || static_cast<size_t>(index) >= dirPaths.size()) {
        platform::logError("JumpToDirectory: no folder for choice " + std::to_string(index) +
                           " (the list has " + std::to_string(dirPaths.size()) + ")");
        return;
    }
    JumpToDir(dirPaths[static_cast<size_t>(index)]);
}

// Through the platform's folder opener: the path is handed over as one argument, never to a shell.
void JumpToDirectory::JumpToDir(const std::string& dir) {
    platform::os().openFolder(dir);
}
