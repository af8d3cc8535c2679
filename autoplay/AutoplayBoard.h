#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

// What the autoplay player sees of the game at one moment: the board, the balances, the
// buttons and the box, read from the `game` section of the state dump (the same view any
// automation gets), plus the one thing a player reads off the board itself: the price on
// the first locked slot's lock.
struct AutoplayBoard {
    static constexpr int kBlanksPerSlot = 10;

    struct Slot {
        bool unlocked = false;
        bool available = true;
        bool completed = false;
        std::vector<int> keys;  // key indices, bottom first
        int selected = 0;       // keys still marked as lifted

        friend bool operator==(const Slot&, const Slot&) = default;
    };

    std::vector<Slot> slots;
    float dollars = 0.f;
    float gems = 0.f;
    bool getKeyInteractable = false;
    bool shuffleShown = false;
    bool hasBox = false;
    std::vector<int> boxLockKeys;  // key index each waiting lock asks for, in lock order
    std::vector<int> boxLockNumbers;
    int unlockedKeyNumber = 0;
    int minSpawnableKeyIndex = 0;
    int predefinedBoxIndex = 0;
    int algorithmBoxCount = 0;
    std::optional<int> firstLockedPrice;  // the price label of the first locked slot's lock

    friend bool operator==(const AutoplayBoard&, const AutoplayBoard&) = default;

    // Reads the `game` section; nullopt when it holds no board yet (the game scene is not
    // up). `keyIndexOfNumber` turns a lock's number into the key index it asks for (nullopt
    // for a number no key carries: such a lock is left out).
    static std::optional<AutoplayBoard> FromGameSection(
        const nlohmann::json& game, const std::function<std::optional<int>(int)>& keyIndexOfNumber);

    // Every unlocked slot accepts taps: no key is flying, dropping or merging.
    bool AtRest() const;
    // First slot in board order that is not bought yet; -1 when every slot is open.
    int FirstLockedSlot() const;
    int FreeBlanks(int slot) const;
    // Kind of the top key, and the length of the run of that kind on top; -1 / 0 when empty.
    int TopKind(int slot) const;
    int TopRunLength(int slot) const;
    bool IsPure(int slot) const;  // holds keys, all of one kind
    static bool IsPureKeys(const std::vector<int>& keys);
    int CompletedCount() const;
    int HighestKeyIndex() const;  // -1 on an empty board
    // Identifies the contents of the unlocked slots.
    std::uint64_t ContentsHash() const;
};
