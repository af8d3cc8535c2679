#pragma once

class Key;

// A key taken off the board (a shuffle clears every slot before it deals again) leaves with a
// short rise and fade instead of blinking out: a stand-in that looks like the key plays it and
// removes itself; the key itself is gone at once, as the game has it.
class KeyVanish {
  public:
    static constexpr float kDuration = 0.35f;
    static constexpr float kRise = 0.9f;

    static void Play(const Key& key);
};
