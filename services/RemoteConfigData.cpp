/*
 * Holds the four remote tuning records, filling them first from the designer's file and then from
 * the remote service. LoadDefaults checks the file strictly and sets keys and values; awake() then
 * asks the service for each key and replaces a record only when a readable one comes back. Both
 * sources go through RemoteRecordJson, but only the designer's file is refused for unknown
 * members.
 */
#include "services/RemoteConfigData.h"

#include <algorithm>
#include <iterator>

#include "foundation/ContentFile.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "services/RemoteRecordJson.h"

namespace Kestrune::RemoteConfig {

namespace {

using Kestrune::Core::ContentNode;

// A wrapper's key and its default record; the record is read like a remote text, so the
// content file and the service share one format.
// The designer's own file is read strictly: a misspelt member stops the start like any other
// wrong field.
template <class T>
void readWrapper(const ContentNode& root, const char* field, RemoteConfigJSONWrapper<T>& out) {
    ContentNode node = root[field];
    out.key = node["key"].asString();
    if (out.key.empty()) node["key"].fail("must not be empty");
    for (const auto& [name, member] : node.json().items())
        if (name != "key" && name != "value" && !RemoteRecordJson::IsNote(name))
            ContentNode(node.file(), node.path() + "." + name, &member)
                .fail("is not a member of a remote record's entry (key, value)");
    ContentNode value = node["value"];
    // Starts from the type's own defaults, not from out.value, so a member missing in the file
    // gets the default of its struct.
    T record{};
    try {
        RemoteRecordJson::Read(value.json(), record, true);
    } catch (const RemoteRecordJson::MemberError& e) {
        // The reader knows only paths inside the record, such as levelConfigs[1].levelNumber. The
        // error is raised again on a content node so that it also names the file and the entry; an
        // empty path means the record as a whole is wrong.
        if (e.member().empty()) value.fail(e.reason());
        ContentNode(value.file(), value.path() + "." + e.member(), &value.json()).fail(e.reason());
    }
    out.value = record;
}

// Must match the readWrapper calls in LoadDefaults: a name listed only here would be accepted in
// the file and then ignored.
constexpr const char* kWrappers[] = {"levelConfig", "settingsOptions", "interstitialOptions",
                                     "popupOptions"};

}  // namespace

void RemoteConfigData::GetRemoteConfigValues() {
    levelConfig.GetRemoteValue();
    settingsOptions.GetRemoteValue();
    interstitialOptions.GetRemoteValue();
    popupOptions.GetRemoteValue();
}

void RemoteConfigData::LoadDefaults(const std::string& name) {
    Kestrune::Core::ContentFile file = Kestrune::Core::ContentFile::load(name);
    ContentNode root = file.root();
    if (!root.json().is_object()) root.fail("must be an object");
    for (const auto& [wrapper, member] : root.json().items())
        if (!RemoteRecordJson::IsNote(wrapper) &&
            std::find(std::begin(kWrappers), std::end(kWrappers), wrapper) == std::end(kWrappers))
            ContentNode(root.file(), wrapper, &member)
                .fail(
                    "is not a remote record (levelConfig, settingsOptions, interstitialOptions, "
                    "popupOptions)");
    // All four are read into locals first, so an error in the last one leaves every member as it
    // was.
    RemoteConfigJSONWrapper<LevelConfigRemoteData> level;
    RemoteConfigJSONWrapper<SettingsOptions> settings;
    RemoteConfigJSONWrapper<InterstitialOptions> inter;
    RemoteConfigJSONWrapper<PopupConfig> popup;
    readWrapper(root, "levelConfig", level);
    readWrapper(root, "settingsOptions", settings);
    readWrapper(root, "interstitialOptions", inter);
    readWrapper(root, "popupOptions", popup);
    levelConfig = level;
    settingsOptions = settings;
    interstitialOptions = inter;
    popupOptions = popup;
}

// The values turn into JSON through the to_json overloads of RemoteRecordJson.h; the keys are left
// out.
nlohmann::json RemoteConfigData::RecordsInUse() const {
    return {{"levelConfig", levelConfig.value},
            {"settingsOptions", settingsOptions.value},
            {"interstitialOptions", interstitialOptions.value},
            {"popupOptions", popupOptions.value}};
}

void RemoteConfigData::awake() {
    // Outlives every scene load: the level manager reads the level record at its creation.
    if (object().parent()) object().setParent(nullptr, true);
    platform::scenes().dontDestroyOnLoad(object());
    // The keys and defaults have to be in place by now: each default is the base its remote text
    // is read onto, and a later LoadDefaults would overwrite what was fetched.
    GetRemoteConfigValues();
}

std::string RemoteConfigData::describe() const {
    return "loop from " + std::to_string(levelConfig.value.levelToLoopFrom) + ", " +
           std::to_string(levelConfig.value.levelConfigs.size()) + " level switches";
}

}  // namespace Kestrune::RemoteConfig
