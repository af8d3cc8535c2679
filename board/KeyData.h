#pragma once

#include <memory>
#include <string>

#include "platform/Rendering.h"

// One key kind of the catalogue (content/keys.json). Kinds compare by identity: two keys are
// of the same kind when they point at the same KeyData object, so the catalogue owns its
// entries and everything else holds a KeyDataRef to them.
struct KeyData {
    std::string name;                       // catalogue id, e.g. "Key_4"
    int keyNumber = 0;                      // printed on the key
    platform::Material keyInsideMaterial;   // mesh material slot 1; colour of the number label
    platform::Material keyOutsideMaterial;  // mesh material slot 0
    float selectedAnimTime = 0.f;           // seconds of the lift and of the drop back
    // The piece's look beside its colours: "key-<bow>-<teeth>", the bow's outline and the bit's
    // teeth, so kinds differ in shape too.
    std::string meshName = "key";
};

using KeyDataRef = std::shared_ptr<const KeyData>;
