#pragma once

namespace rules {

// The money the rules pay and spend (the soft currency).
struct Wallet {
    float money = 0.f;

    friend bool operator==(const Wallet&, const Wallet&) = default;
};

}  // namespace rules
