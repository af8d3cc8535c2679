#pragma once

#include <array>
#include <string>
#include <string_view>

// What a player action sounds like (content/sounds.json, "actions"): its clip and how it varies.
struct SoundAction {
    // The actions the game plays a sound for.
    static constexpr std::array<std::string_view, 14> kActions{
        "Lift", "PutBack", "Move",       "Land",  "RefusedMove", "RefusedPurchase",
        "Feed", "BoxOpen", "SlotBought", "Merge", "Combo",       "KindUnlocked",
        "Coin", "Button"};

    std::string action;     // one of kActions
    std::string audioClip;  // a built-in clip name
    float volume = 1.0f;
    float pitchJitter = 0.0f;  // semitones up or down at random, each play
    float pitchStep = 0.0f;    // semitones higher for each count above one (a combo rises)
    float maxPitchUp = 12.0f;  // the step stops rising here
    int maxVoices = 0;         // at most this many at once; 0 = the mixer's limit only
    float minGap = 0.0f;       // seconds before the next play of this action is heard
    std::string haptic;        // a haptic of content/haptics.json played with it, or ""
};
