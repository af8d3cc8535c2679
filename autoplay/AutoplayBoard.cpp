/*
 * Turns the `game` state section into a plain snapshot of the board and answers questions about
 * it. Parsing is lenient: a missing or mistyped flag or number reads as false or zero, and only a
 * section without a non-empty `slots` array gives no board. The queries work from the slots' key
 * lists, whose last element is the top key, and change nothing. Those that take a slot number
 * index straight into the slots, so the caller must pass one that exists.
 */
#include "autoplay/AutoplayBoard.h"

#include <algorithm>

namespace {

using nlohmann::json;

bool flag(const json& object, const char* name) {
    auto it = object.find(name);
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

// Also takes a floating-point number, whose fraction is cut off: 2.9 reads as 2.
int integer(const json& object, const char* name) {
    auto it = object.find(name);
    return it != object.end() && it->is_number() ? it->get<int>() : 0;
}

float number(const json& object, const char* name) {
    auto it = object.find(name);
    return it != object.end() && it->is_number() ? it->get<float>() : 0.f;
}

}  // namespace

std::optional<AutoplayBoard> AutoplayBoard::FromGameSection(
    const json& game, const std::function<std::optional<int>(int)>& keyIndexOfNumber) {
    if (!game.is_object()) return std::nullopt;
    auto slots = game.find("slots");
    if (slots == game.end() || !slots->is_array() || slots->empty()) return std::nullopt;

    AutoplayBoard board;
    for (const json& s : *slots) {
        Slot slot;
        if (s.is_object()) {
            slot.unlocked = flag(s, "unlocked");
            slot.available = flag(s, "available");
            slot.completed = flag(s, "completed");
            slot.selected = integer(s, "selected");
            if (auto keys = s.find("keys"); keys != s.end() && keys->is_array())
                for (const json& k : *keys)
                    if (k.is_number_integer()) slot.keys.push_back(k.get<int>());
        }
        // A malformed entry is kept as a locked, empty slot, so that the slots after it keep their
        // index.
        board.slots.push_back(std::move(slot));
    }
    if (auto balances = game.find("balances"); balances != game.end() && balances->is_object()) {
        board.dollars = number(*balances, "Dollar");
        board.gems = number(*balances, "Gem");
    }
    board.getKeyInteractable = flag(game, "getKeyInteractable");
    board.shuffleShown = flag(game, "shuffleShown");
    if (auto box = game.find("box"); box != game.end() && box->is_object()) {
        board.hasBox = true;
        if (auto locks = box->find("locks"); locks != box->end() && locks->is_array())
            for (const json& l : *locks) {
                if (!l.is_number_integer()) continue;
                // The two lists can differ in length: with locks 3 and 9, and a key for 3 only,
                // `boxLockNumbers` gets both and `boxLockKeys` just the index for 3.
                board.boxLockNumbers.push_back(l.get<int>());
                if (std::optional<int> index = keyIndexOfNumber(l.get<int>()))
                    board.boxLockKeys.push_back(*index);
            }
    }
    board.unlockedKeyNumber = integer(game, "unlockedKeyNumber");
    board.minSpawnableKeyIndex = integer(game, "minSpawnableKeyIndex");
    board.predefinedBoxIndex = integer(game, "predefinedBoxIndex");
    board.algorithmBoxCount = integer(game, "algorithmBoxCount");
    return board;
}

// A locked slot has no say here, so a board with every slot locked counts as at rest.
bool AutoplayBoard::AtRest() const {
    return std::all_of(slots.begin(), slots.end(),
                       [](const Slot& s) { return !s.unlocked || s.available; });
}

int AutoplayBoard::FirstLockedSlot() const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (!slots[i].unlocked) return static_cast<int>(i);
    return -1;
}

int AutoplayBoard::FreeBlanks(int slot) const {
    return kBlanksPerSlot - static_cast<int>(slots[static_cast<size_t>(slot)].keys.size());
}

int AutoplayBoard::TopKind(int slot) const {
    const auto& keys = slots[static_cast<size_t>(slot)].keys;
    return keys.empty() ? -1 : keys.back();
}

// Walks down from the top to the first different kind: keys 2, 5, 5 (bottom first) give 2. With no
// keys the loop ends before `keys.back()` is read.
int AutoplayBoard::TopRunLength(int slot) const {
    const auto& keys = slots[static_cast<size_t>(slot)].keys;
    int run = 0;
    for (auto it = keys.rbegin(); it != keys.rend() && *it == keys.back(); ++it) ++run;
    return run;
}

bool AutoplayBoard::IsPure(int slot) const {
    return IsPureKeys(slots[static_cast<size_t>(slot)].keys);
}

// `all_of` is true for an empty range, so without the first test an empty slot would count as
// pure.
bool AutoplayBoard::IsPureKeys(const std::vector<int>& keys) {
    return !keys.empty() &&
           std::all_of(keys.begin(), keys.end(), [&](int k) { return k == keys.front(); });
}

int AutoplayBoard::CompletedCount() const {
    return static_cast<int>(std::count_if(slots.begin(), slots.end(),
                                          [](const Slot& s) { return s.unlocked && s.completed; }));
}

int AutoplayBoard::HighestKeyIndex() const {
    int highest = -1;
    for (const Slot& s : slots)
        for (int k : s.keys) highest = std::max(highest, k);
    return highest;
}

std::uint64_t AutoplayBoard::ContentsHash() const {
    // FNV-1a over the slot contents, with a separator per slot.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    for (const Slot& s : slots) {
        // The flag goes in too, so buying an empty slot changes what is hashed; `selected`,
        // `completed` and the balances stay out.
        mix(s.unlocked ? 0xA5u : 0x5Au);
        for (int k : s.keys) mix(static_cast<std::uint64_t>(k) + 1u);
        mix(0xFFFFFFFFu);
    }
    return h;
}
