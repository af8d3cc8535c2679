/*
 * Reads designer JSON files into checked C++ values, throwing ContentError at the first value that
 * is wrong. ContentFile::load() makes sure the file is an object; from there operator[], at() and
 * items() step down through ContentNodes, and the typed readers check kind and range before they
 * convert. A node carries the file name and the path walked so far, which fail() puts in front of
 * its message. Nodes point into the parsed JSON and do not copy it, so that JSON has to outlive
 * them.
 */
#include "foundation/ContentFile.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/Assets.h"
#include "platform/BuiltInArt.h"

namespace Kestrune::Core {

namespace {

// At the top level the path is empty, so "speed" stays "speed"; below "ball" it becomes
// "ball.speed".
std::string join(const std::string& path, const std::string& field) {
    return path.empty() ? field : path + "." + field;
}

// Needs at + 1 to lie inside s, which asColor() ensures by checking the length first. "8a" gives 8
// * 16 + 10 = 138; a bad digit leaves through fail(), which throws.
int hexByte(const ContentNode& node, const std::string& s, size_t at) {
    auto digit = [&](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        node.fail("colour \"" + s + "\" has a character that is not a hex digit");
    };
    return digit(s[at]) * 16 + digit(s[at + 1]);
}

}  // namespace

void ContentNode::fail(const std::string& what) const {
    throw ContentError(file_ + ": " + (path_.empty() ? std::string("(top level)") : path_) + ": " +
                       what);
}

void ContentNode::onlyFields(std::initializer_list<const char*> fields) const {
    if (!value_->is_object()) fail("must be an object");
    for (const auto& [name, member] : value_->items()) {
        // Names that start with an underscore pass unlisted. The empty test guards name[0], since
        // JSON allows an empty name. Only direct members are checked: a nested object needs its
        // own call.
        if (!name.empty() && name[0] == '_') continue;
        bool known = false;
        for (const char* f : fields) known = known || name == f;
        if (known) continue;
        std::string list;
        for (const char* f : fields) list += (list.empty() ? "" : ", ") + std::string(f);
        ContentNode(file_, join(path_, name), &member).fail("is not a field here (" + list + ")");
    }
}

// False on a value that is not an object, where operator[] would throw; true for a field written
// as null.
bool ContentNode::has(const std::string& field) const {
    return value_->is_object() && value_->contains(field);
}

ContentNode ContentNode::operator[](const std::string& field) const {
    if (!value_->is_object()) fail("must be an object");
    auto it = value_->find(field);
    // A missing field has no value to point at, so the parent's is passed instead: fail() uses
    // only the file and the path.
    if (it == value_->end()) ContentNode(file_, join(path_, field), value_).fail("is missing");
    return ContentNode(file_, join(path_, field), &*it);
}

ContentNode ContentNode::at(size_t index) const {
    if (!value_->is_array()) fail("must be a list");
    if (index >= value_->size()) fail("has no element " + std::to_string(index));
    // Elements count from 0 in the path: the third of "waves" is "waves[2]".
    return ContentNode(file_, path_ + "[" + std::to_string(index) + "]", &(*value_)[index]);
}

size_t ContentNode::size() const {
    if (!value_->is_array()) fail("must be a list");
    return value_->size();
}

std::vector<ContentNode> ContentNode::items() const {
    std::vector<ContentNode> out;
    const size_t n = size();
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) out.push_back(at(i));
    return out;
}

std::string ContentNode::written() const {
    // The number as the file has it (as the reader keeps it: 1e300 reads back as 1e+300).
    return value_->dump();
}

int ContentNode::asInt() const {
    constexpr auto kMin = std::numeric_limits<int>::min();
    constexpr auto kMax = std::numeric_limits<int>::max();
    const auto outOfRange = [&] {
        fail("must be a whole number from " + std::to_string(kMin) + " to " + std::to_string(kMax) +
             ", is " + written());
    };
    // Never through get<int>(), which wraps 4294967336 round to 40.
    if (value_->is_number_unsigned()) {
        // Unsigned is tested first because the JSON library's is_number_integer() is true for
        // unsigned numbers too. 4294967336 is above 2147483647 and is refused here.
        const auto v = value_->get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(kMax)) outOfRange();
        return static_cast<int>(v);
    }
    if (value_->is_number_integer()) {
        const auto v = value_->get<std::int64_t>();
        if (v < kMin || v > kMax) outOfRange();
        return static_cast<int>(v);
    }
    if (value_->is_number_float()) {
        const double d = value_->get<double>();
        // A float without a fraction counts as whole: 3.0 gives 3, 2.5 falls through to the last
        // fail(), and 1e300 is whole but out of range. The range test must precede the cast, which
        // is undefined for a value int can't hold.
        if (std::isfinite(d) && std::floor(d) == d) {
            if (d < kMin || d > kMax) outOfRange();
            return static_cast<int>(d);
        }
    }
    fail("must be a whole number, is " + written());
}

int ContentNode::asInt(int min, int max) const {
    const int v = asInt();
    if (v < min || v > max)
        fail("must be between " + std::to_string(min) + " and " + std::to_string(max) + ", is " +
             written());
    return v;
}

float ContentNode::asFloat() const {
    if (!value_->is_number()) fail("must be a number");
    const double d = value_->get<double>();
    constexpr double kLargest = std::numeric_limits<float>::max();
    // Checked as a double, before the cast: 1e39 is a valid double but beyond float, and casting
    // it would be undefined.
    if (!std::isfinite(d) || d < -kLargest || d > kLargest)
        fail("must be a number from -3.4e38 to 3.4e38, is " + written());
    return static_cast<float>(d);
}

float ContentNode::asFloat(float min, float max) const {
    const float v = asFloat();
    // Both sides are floats, so 0.05 in the file equals a limit of 0.05f; compared as a double it
    // would fall just below that limit and be refused.
    if (v < min || v > max) {
        const auto shown = [](float f) {
            std::string s = std::to_string(f);
            s.erase(s.find_last_not_of('0') + 1);  // 0.050000 -> 0.05, 2.000000 -> 2.
            if (!s.empty() && s.back() == '.') s.pop_back();
            return s;
        };
        fail("must be between " + shown(min) + " and " + shown(max) + ", is " + written());
    }
    return v;
}

bool ContentNode::asBool() const {
    if (!value_->is_boolean()) fail("must be true or false");
    return value_->get<bool>();
}

std::string ContentNode::asString() const {
    if (!value_->is_string()) fail("must be a text");
    return value_->get<std::string>();
}

namespace {

template <std::size_t N>
std::string listed(const std::array<std::string_view, N>& names) {
    std::string out;
    for (std::string_view n : names) out += (out.empty() ? "" : ", ") + std::string(n);
    return out;
}

}  // namespace

std::string ContentNode::asSprite() const {
    std::string name = asString();
    // An empty name passes and is returned as it is, so callers have to expect one; asMesh() makes
    // no such exception.
    if (!name.empty() && !platform::BuiltInArt::isSprite(name))
        fail(written() + " is not a sprite (" + listed(platform::BuiltInArt::kSprites) + ")");
    return name;
}

std::string ContentNode::asClip() const {
    std::string name = asString();
    if (!name.empty() && !platform::BuiltInArt::isClip(name))
        fail(written() + " is not a sound clip (" + listed(platform::BuiltInArt::kClips) + ")");
    return name;
}

std::string ContentNode::asMesh() const {
    std::string name = asString();
    if (!platform::BuiltInArt::isMesh(name))
        fail(written() + " is not a mesh (" + listed(platform::BuiltInArt::kMeshes) + ")");
    return name;
}

glm::vec3 ContentNode::asVec3(float min, float max) const {
    // The size is checked first, so a list of four is refused and not cut short. A bad element is
    // then reported under its own path, such as "pos[1]".
    if (!value_->is_array() || value_->size() != 3)
        fail("must be a list of three numbers [x, y, z]");
    return {at(0).asFloat(min, max), at(1).asFloat(min, max), at(2).asFloat(min, max)};
}

glm::vec2 ContentNode::asVec2(float min, float max) const {
    if (!value_->is_array() || value_->size() != 2) fail("must be a list of two numbers [x, y]");
    return {at(0).asFloat(min, max), at(1).asFloat(min, max)};
}

glm::vec3 ContentNode::asVec3() const {
    if (!value_->is_array() || value_->size() != 3)
        fail("must be a list of three numbers [x, y, z]");
    return {at(0).asFloat(), at(1).asFloat(), at(2).asFloat()};
}

glm::vec2 ContentNode::asVec2() const {
    if (!value_->is_array() || value_->size() != 2) fail("must be a list of two numbers [x, y]");
    return {at(0).asFloat(), at(1).asFloat()};
}

glm::vec4 ContentNode::asColor() const {
    if (value_->is_string()) {
        const std::string s = value_->get<std::string>();
        // Length 7 is the # and three pairs of digits, 9 adds a pair for alpha; the fixed
        // positions 1, 3, 5 and 7 below rely on this.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            fail("colour must look like \"#RRGGBB\" or \"#RRGGBBAA\"");
        glm::vec4 c(hexByte(*this, s, 1), hexByte(*this, s, 3), hexByte(*this, s, 5),
                    s.size() == 9 ? hexByte(*this, s, 7) : 255);
        // "#FF8000" gives 255, 128, 0 and, with no alpha pair, 255, so the result is about (1,
        // 0.502, 0, 1).
        return c / 255.0f;
    }
    // List numbers are already on the 0 to 1 scale and are not divided by 255; a missing fourth
    // means opaque.
    if (value_->is_array() && (value_->size() == 3 || value_->size() == 4)) {
        glm::vec4 c(at(0).asFloat(0, 1), at(1).asFloat(0, 1), at(2).asFloat(0, 1),
                    value_->size() == 4 ? at(3).asFloat(0, 1) : 1.0f);
        return c;
    }
    fail("colour must be \"#RRGGBB\" or a list [r, g, b(, a)] of numbers from 0 to 1");
}

// name comes without its extension: "levels" is reported as "levels.json" in the messages.
ContentFile ContentFile::load(const std::string& name) {
    auto json = platform::assets().loadJson(name);
    if (!json)
        throw ContentError(name + ".json: missing or unreadable in " +
                           platform::assets().contentDir().string());
    // Every designer file is one object of named fields; [] or 42 would read as all defaults.
    if (!json->is_object())
        throw ContentError(name + ".json: (top level): must be an object, is " +
                           std::string(json->type_name()));
    return ContentFile(name + ".json", std::move(*json));
}

}  // namespace Kestrune::Core
