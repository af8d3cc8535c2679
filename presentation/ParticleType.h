#pragma once

// The kinds of effect in the effects catalogue; the values are fixed because designer data
// refers to them.
enum class ParticleType : int {
    Merge = 0,          // burst over a freshly merged key and over an opening box lock
    Unlock = 1,         // defined, not played by the game
    Combo = 2,          // the "COMBO x" pop-up
    MergeMoney = 3,     // the "+amount" pop-up
    DollarUI = 4,       // the dollar image flying to the money panel
    DollarExplode = 5,  // burst at a box reward when it is collected
    BoxPayout = 6,      // the large "+amount" of an opened box
};

// "Merge", "Unlock" ...; empty for a value outside the enumeration.
const char* particleTypeName(ParticleType type);
// The kind of a name as the effects catalogue writes it; false when no kind has that name.
bool particleTypeFromName(const char* name, ParticleType& out);
