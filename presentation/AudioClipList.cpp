/*
 * Turns the allSounds array of a content file into AudioClipInfo records, kept in file order, so
 * an entry's position in the array is its index in the list.
 */
#include "presentation/AudioClipList.h"

#include "foundation/ContentFile.h"

AudioClipList AudioClipList::Load(const std::string& name) {
    return Read(Kestrune::Core::ContentFile::load(name).root());
}

AudioClipList AudioClipList::Read(const Kestrune::Core::ContentNode& root) {
    AudioClipList list;
    for (const Kestrune::Core::ContentNode& node : root["allSounds"].items()) {
        AudioClipInfo info;
        info.soundName = node.getString("soundName", "");
        info.volume = node["volume"].asFloat(0.0f, 1.0f);
        if (node.has("keyCode")) {
            const std::string key = node["keyCode"].asString();
            const auto code = platform::keyCodeFromName(key);
            // An entry without keyCode keeps KeyCode::None, while a name that is present but
            // unknown is reported through fail rather than skipped.
            if (!code)
                node["keyCode"].fail("\"" + key +
                                     "\" is not a key name (\"Alpha4\", \"F5\", \"Space\" ...)");
            info.keyCode = *code;
        }
        info.audioClip = node.getClip("audioClip");
        list.allSounds.push_back(std::move(info));
    }
    return list;
}
