#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/Log.h"
#include "platform/RemoteConfig.h"
#include "services/RemoteRecordJson.h"

namespace Kestrune::RemoteConfig {

// Typed reads of the remote-configuration service.
class RemoteConfigUtils {
  public:
    // The record under `key`, read onto `base` (members the text leaves out keep base's
    // values). Absent key: nullopt with keyExists false. A text that is not a record of this
    // kind (not JSON, a member of the wrong type or outside its range) is logged with its key
    // and member and treated as absent, so the caller keeps its own record.
    template <class T>
    static std::optional<T> GetRemoteJSONValue(const std::string& key, bool& keyExists,
                                               const T& base = T{}) {
        keyExists = false;
        if (!platform::remoteConfig().hasKey(key)) return std::nullopt;
        const std::string text = platform::remoteConfig().getString(key, "");
        std::string why;
        try {
            T result = base;
            from_json(nlohmann::json::parse(text), result);
            keyExists = true;
            return result;
        } catch (const nlohmann::json::exception& e) {
            why = e.what();
        } catch (const RemoteRecordJson::MemberError& e) {
            why = e.what();  // names the member, with the value as it came
        }
        platform::logError("Remote record \"" + key + "\" could not be read (" + why +
                           "); the designer's record is kept");
        return std::nullopt;
    }
    template <class T>
    static std::optional<T> GetRemoteJSONValue(const std::string& key) {
        bool exists = false;
        return GetRemoteJSONValue<T>(key, exists);
    }

    static float GetRemoteFloatValue(const std::string& key, float def) {
        return platform::remoteConfig().getFloat(key, def);
    }
    static int GetRemoteIntValue(const std::string& key, int def) {
        return platform::remoteConfig().getInt(key, def);
    }
    static bool GetRemoteBoolValue(const std::string& key, bool def) {
        return platform::remoteConfig().getBool(key, def);
    }
};

}  // namespace Kestrune::RemoteConfig
