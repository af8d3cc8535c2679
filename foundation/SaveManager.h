#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>

#include "foundation/Singleton.h"
#include "platform/Log.h"
#include "platform/SaveStore.h"

namespace Kestrune::SaveManager {

// The game's typed way into the save store, plus the level counters' load and save at the
// app's moments and a few lifetime counters with their savers. Holds no cache: every load
// reads the store and every save writes it at once.
class SaveManager : public Kestrune::Core::Singleton<SaveManager> {
  public:
    // Lifetime counters. They start at zero at every launch; only their savers write them.
    int watchedInterCount = 0;
    int watchedRewardedCount = 0;
    float lifeTimeElapsedTime = 0.0f;
    bool timeSpentEventSentMin5 = false;
    bool timeSpentEventSentMin10 = false;
    bool timeSpentEventSentMin15 = false;
    bool timeSpentEventSentMin20 = false;
    bool timeSpentEventSentMin25 = false;
    bool timeSpentEventSentMin30 = false;
    bool timeSpentEventSentMin40 = false;
    bool timeSpentEventSentMin50 = false;

    // T: int, float, bool, a string, an enumeration (kept as its int), or a record with
    // nlohmann to_json/from_json (kept as JSON text).
    template <class T>
    static void SaveValue(std::string_view key, const T& value);

    // The stored value, or `defaultValue` when the key is absent. A record that no longer reads
    // as T gives the default with a warning.
    template <class T>
    static T LoadValue(std::string_view key, const T& defaultValue);
    static std::string LoadValue(std::string_view key, const char* defaultValue) {
        return platform::saveStore().loadString(key, defaultValue);
    }

    // The level manager's counters, when a level manager is alive (see LevelManagerLink).
    // A saved value the game repairs on loading: one warning naming the key, the value found,
    // why it cannot stand and the value used ("Save key "k" holds 40, above ...; using 3.").
    static void WarnRepaired(std::string_view key, const std::string& found, const std::string& why,
                             const std::string& used);
    // A saved count the game does arithmetic on, kept within [min, max] so no later step can
    // overflow; a value outside is repaired to the nearest bound, with WarnRepaired.
    static int LoadCount(std::string_view key, int defaultValue, int min, int max);

    void LoadAtCreation();
    void SaveOnExit();

    void SaveLifeTimeElapsedTime();
    void SaveTimeSpentEvent();
    void SaveWatchedRewardedCount();
    void SaveWatchedInterCount();

    void awake() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;
    std::string describe() const override;

  private:
    static void WarnUnreadableRecord(std::string_view key, const char* what);
};

template <class T>
void SaveManager::SaveValue(std::string_view key, const T& value) {
    platform::SaveStore& store = platform::saveStore();
    if constexpr (std::is_same_v<T, bool>) {
        store.saveBool(key, value);
    } else if constexpr (std::is_same_v<T, int>) {
        store.saveInt(key, value);
    } else if constexpr (std::is_same_v<T, float>) {
        store.saveFloat(key, value);
    } else if constexpr (std::is_enum_v<T>) {
        store.saveInt(key, static_cast<int>(value));
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        store.saveString(key, std::string_view(value));
    } else {
        static_assert(!std::is_arithmetic_v<T>, "numbers are saved as int or float");
        store.saveRecord(key, nlohmann::json(value));
    }
}

template <class T>
T SaveManager::LoadValue(std::string_view key, const T& defaultValue) {
    platform::SaveStore& store = platform::saveStore();
    if constexpr (std::is_same_v<T, bool>) {
        return store.loadBool(key, defaultValue);
    } else if constexpr (std::is_same_v<T, int>) {
        return store.loadInt(key, defaultValue);
    } else if constexpr (std::is_same_v<T, float>) {
        return store.loadFloat(key, defaultValue);
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<T>(store.loadInt(key, static_cast<int>(defaultValue)));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return store.loadString(key, defaultValue);
    } else {
        static_assert(!std::is_arithmetic_v<T>, "numbers are loaded as int or float");
        std::optional<nlohmann::json> record = store.loadRecord(key);
        if (!record) return defaultValue;
        try {
            return record->template get<T>();
        } catch (const nlohmann::json::exception& e) {
            WarnUnreadableRecord(key, e.what());
            return defaultValue;
        }
    }
}

}  // namespace Kestrune::SaveManager
