/*
 * Builds the clip list, the sounds of player actions and the music loop from content, checking
 * values as it reads them so a bad one stops the load. Load opens the file and passes its root to
 * Read, which fills a fresh list and returns it. While filling the actions, Read asks Find whether
 * an action is already taken.
 */
#include "presentation/AudioClipList.h"

#include <algorithm>

#include "foundation/ContentFile.h"

namespace {

SoundAction readAction(const Kestrune::Core::ContentNode& node) {
    SoundAction a;
    a.action = node["action"].asString();
    if (std::find(SoundAction::kActions.begin(), SoundAction::kActions.end(), a.action) ==
        SoundAction::kActions.end()) {
        std::string known;
        // Only the first name goes without a leading comma: names a and b give "a", "b".
        for (std::string_view k : SoundAction::kActions)
            known += (known.empty() ? "\"" : ", \"") + std::string(k) + "\"";
        node["action"].fail("\"" + a.action + "\" is not an action the game plays (" + known + ")");
    }
    a.audioClip = node["audioClip"].asClip();
    a.volume = node["volume"].asFloat(0.0f, 1.0f);
    // An absent optional field keeps the default SoundAction declares.
    if (node.has("pitchJitter")) a.pitchJitter = node["pitchJitter"].asFloat(0.0f, 6.0f);
    if (node.has("pitchStep")) a.pitchStep = node["pitchStep"].asFloat(0.0f, 12.0f);
    if (node.has("maxPitchUp")) a.maxPitchUp = node["maxPitchUp"].asFloat(0.0f, 24.0f);
    if (node.has("maxVoices")) a.maxVoices = node["maxVoices"].asInt(0, 16);
    a.minGap = node.getSeconds("minGap", 0.0f, 2.0f);
    a.haptic = node.getString("haptic", "");
    return a;
}

}  // namespace

// Null when the action has no entry. The pointer aims into actions, so adding to that vector can
// leave it dangling.
const SoundAction* AudioClipList::Find(std::string_view action) const {
    for (const SoundAction& a : actions)
        if (a.action == action) return &a;
    return nullptr;
}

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
            if (!code)
                node["keyCode"].fail("\"" + key +
                                     "\" is not a key name (\"Alpha4\", \"F5\", \"Space\" ...)");
            info.keyCode = *code;
        }
        info.audioClip = node.getClip("audioClip");
        // File order becomes the index buttons use, so reordering entries changes what they play.
        list.allSounds.push_back(std::move(info));
    }
    if (root.has("actions"))
        for (const Kestrune::Core::ContentNode& node : root["actions"].items()) {
            SoundAction a = readAction(node);
            // Checked before the push, or the entry would find itself.
            if (list.Find(a.action))
                node["action"].fail("\"" + a.action + "\" has a sound already");
            list.actions.push_back(std::move(a));
        }
    // Without this block the clip stays "" and the volume 0.
    if (root.has("music")) {
        const Kestrune::Core::ContentNode music = root["music"];
        list.musicClip = music["audioClip"].asClip();
        list.musicVolume = music["volume"].asFloat(0.0f, 1.0f);
    }
    return list;
}
