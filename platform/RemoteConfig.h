#pragma once

#include <string>
#include <string_view>

#include "platform/Platform.h"

namespace platform {

// Tuning values delivered per key by the publisher's remote-configuration service.
// Values are there once fetch() has run (the service's start scene calls it); before that,
// and for a key that is absent or holds a value of another type, every getter returns the
// caller's default.
class RemoteConfig {
  public:
    virtual ~RemoteConfig() = default;

    virtual void fetch() = 0;
    virtual bool fetched() const = 0;

    virtual bool hasKey(std::string_view key) const = 0;
    // A record (JSON object or array) comes back as its JSON text.
    virtual std::string getString(std::string_view key, std::string_view defaultValue) const = 0;
    virtual int getInt(std::string_view key, int defaultValue) const = 0;
    virtual bool getBool(std::string_view key, bool defaultValue) const = 0;
    virtual float getFloat(std::string_view key, float defaultValue) const = 0;
};

inline RemoteConfig& remoteConfig() {
    return *services().remoteConfig;
}

}  // namespace platform
