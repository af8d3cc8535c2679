#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"

// An editing aid: opens one of the configured folders in the system's file browser.
class JumpToDirectory : public platform::Cloneable<JumpToDirectory> {
  public:
    enum class DirPath : int { Path1 = 0, Path2 = 1 };

    DirPath selectedDirPath = DirPath::Path1;
    std::vector<std::string> dirPaths;

    // Opens dirPaths[selectedDirPath]; a choice outside the list logs an error and opens nothing.
    void JumpToSelectedDir();

  private:
    static void JumpToDir(const std::string& dir);
};
