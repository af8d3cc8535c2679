#pragma once

#include <memory>
#include <string>

#include "board/KeyData.h"
#include "platform/Rendering.h"

// One lock kind of the catalogue: the key kind that opens it (matched by identity), the number
// it shows and its two colours.
struct BoxLockData {
    std::string name;
    KeyDataRef keyData;
    int boxLockNumber = 0;
    platform::Material boxLockKeyInsideMaterial;   // colour of the lock's number
    platform::Material boxLockKeyOutsideMaterial;  // put on the lock's mesh
};

using BoxLockDataRef = std::shared_ptr<const BoxLockData>;
