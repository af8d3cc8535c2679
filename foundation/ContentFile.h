#pragma once

#include <glm/glm.hpp>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Kestrune::Core {

// How far from the board's centre a world position of the designer data may lie (world
// units): well beyond the table and the camera, far short of where a typo or a wrapped number
// would put a slot, a prop or the camera.
inline constexpr float kSceneExtent = 100.0f;
// The largest uniform or per-axis scale of a designed object; scales must also be above zero.
inline constexpr float kMaxScale = 100.0f;

// A designer data file that is wrong: the message names the file and the field.
class ContentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One value inside a content file, with its path for error messages. Reading a field that
// is missing or of the wrong type throws ContentError ("keys.json: keys[3].number: ...").
class ContentNode {
  public:
    ContentNode(std::string file, std::string path, const nlohmann::json* value)
        : file_(std::move(file)), path_(std::move(path)), value_(value) {}

    const std::string& file() const { return file_; }
    const std::string& path() const { return path_; }
    const nlohmann::json& json() const { return *value_; }

    bool has(const std::string& field) const;
    ContentNode operator[](const std::string& field) const;  // required member
    ContentNode at(size_t index) const;                      // required array element
    size_t size() const;                                     // requires an array
    std::vector<ContentNode> items() const;                  // requires an array

    int asInt() const;
    int asInt(int min, int max) const;
    float asFloat() const;
    float asFloat(float min, float max) const;
    bool asBool() const;
    std::string asString() const;
    // A text naming one of the built-in sprites or sound clips (platform::BuiltInArt), or ""
    // for none.
    std::string asSprite() const;
    std::string asClip() const;
    // A text naming one of the built-in meshes (platform::BuiltInArt).
    std::string asMesh() const;
    glm::vec3 asVec3() const;  // [x, y, z]
    glm::vec2 asVec2() const;  // [x, y]
    // The same with every component within [min, max].
    glm::vec3 asVec3(float min, float max) const;
    glm::vec2 asVec2(float min, float max) const;
    // "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] with components 0..1.
    glm::vec4 asColor() const;

    // Optional members: the default when absent, an error when present but wrong.
    int getInt(const std::string& field, int def) const {
        return has(field) ? (*this)[field].asInt() : def;
    }
    float getFloat(const std::string& field, float def) const {
        return has(field) ? (*this)[field].asFloat() : def;
    }
    bool getBool(const std::string& field, bool def) const {
        return has(field) ? (*this)[field].asBool() : def;
    }
    std::string getString(const std::string& field, const std::string& def) const {
        return has(field) ? (*this)[field].asString() : def;
    }
    std::string getSprite(const std::string& field) const {
        return has(field) ? (*this)[field].asSprite() : "";
    }
    std::string getClip(const std::string& field) const {
        return has(field) ? (*this)[field].asClip() : "";
    }
    // An optional duration in seconds: absent is `def`, present must be within [0, max].
    float getSeconds(const std::string& field, float def, float max) const {
        return has(field) ? (*this)[field].asFloat(0.0f, max) : def;
    }

    // For an object whose fields are all optional, where a misspelt name would silently give
    // the default: every member must be one of `fields` (or a note whose name starts with "_").
    void onlyFields(std::initializer_list<const char*> fields) const;

    [[noreturn]] void fail(const std::string& what) const;

  private:
    std::string written() const;
    std::string file_;
    std::string path_;
    const nlohmann::json* value_;
};

// A parsed designer data file from the content folder ("<name>.json").
class ContentFile {
  public:
    // Reads through the platform's assets; a missing or malformed file throws ContentError.
    static ContentFile load(const std::string& name);
    ContentFile(std::string fileLabel, nlohmann::json root)
        : file_(std::move(fileLabel)), root_(std::move(root)) {}

    ContentNode root() const { return ContentNode(file_, "", &root_); }
    const std::string& file() const { return file_; }

  private:
    std::string file_;
    nlohmann::json root_;
};

}  // namespace Kestrune::Core
