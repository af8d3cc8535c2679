#pragma once

#include <string>

#include "platform/Log.h"
#include "services/RemoteConfigUtils.h"

namespace Kestrune::RemoteConfig {

// One remote record: its key and the record in use, which starts as the designer's.
template <class T>
struct RemoteConfigJSONWrapper {
    std::string key;
    T value{};

    // Takes the service's record when it has one for `key`; logs the key and whether it did.
    void GetRemoteValue() {
        bool exists = false;
        std::optional<T> result = RemoteConfigUtils::GetRemoteJSONValue<T>(key, exists, value);
        platform::log(key + (exists ? "True" : "False"));
        if (exists && result) value = std::move(*result);
    }
};

}  // namespace Kestrune::RemoteConfig
