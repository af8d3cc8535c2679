#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "frontend/headless/ScriptCommand.h"

// The outcome of checking one `expect` against the state.
struct ExpectationResult {
    bool passed = false;
    std::string actual;  // the actual value as JSON text, or why there is none
};

// Checks `expect PATH OP VALUE` against a state dump.
// - Numbers compare as numbers, equal within a relative 1e-6 (balances are single precision).
// - `<`, `<=`, `>`, `>=` need two numbers or two texts.
// - `contains`: a text holds the expected text; a list holds an element equal to the value;
//   an object has a member of that name. The path `log` holds a line whose text contains it.
// - A path with no value fails every comparison, so a misspelt path never passes.
class Expectation {
  public:
    static ExpectationResult check(const nlohmann::json& state, const std::string& path,
                                   CompareOp op, const nlohmann::json& expected);
    // Equality as `==` uses it.
    static bool equal(const nlohmann::json& a, const nlohmann::json& b);
};
