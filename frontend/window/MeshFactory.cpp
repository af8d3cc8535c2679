#include "frontend/window/MeshFactory.h"

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <map>

#include "frontend/window/ShapeBuilder.h"

namespace {

using Look = MeshData::PartLook;

glm::mat4 at(float x, float y, float z) {
    return glm::translate(glm::mat4(1.0f), {x, y, z});
}
glm::mat4 turned(glm::mat4 m, float degrees, glm::vec3 axis) {
    return glm::rotate(m, glm::radians(degrees), axis);
}

// Divides a mesh modelled at `nominal` size by it, so the scene's scale brings the size back.
MeshData normalised(MeshData m, glm::vec3 nominal) {
    for (auto& v : m.vertices) {
        v.position /= nominal;
        v.normal = glm::normalize(v.normal * nominal);
    }
    return m;
}

// Highlights and trims of a piece: brighter or darker versions of its own colour, or white.
constexpr Look kLighter{glm::vec3(1.16f), glm::vec4(0.0f)};
constexpr Look kDarker{glm::vec3(0.72f), glm::vec4(0.0f)};
constexpr Look kWhiteTrim{glm::vec3(1.0f), glm::vec4(1.0f, 1.0f, 1.0f, 0.9f)};
constexpr Look kGoldTrim{glm::vec3(1.0f), glm::vec4(1.0f, 0.82f, 0.35f, 0.85f)};
constexpr Look kSteel{glm::vec3(1.0f), glm::vec4(0.78f, 0.8f, 0.86f, 0.9f)};

// Key: a rounded tile in its outside colour, a frame in its inside colour round the number.
MeshData key() {
    const glm::vec3 size{0.8f, 0.25f, 0.55f};
    MeshData m;
    ShapeBuilder b(m);
    m.beginPart(0);
    b.roundedBox(at(0, 0, 0), size, 0.085f, 2);
    m.beginPart(1, kWhiteTrim);
    b.flatRing(at(0, size.y * 0.5f + 0.002f, 0), {0.62f, 0.4f}, 0.06f, 0.022f, 3);
    return normalised(m, size);
}

// A key's place in its slot: a shallow plate on the tray, under where the key rests.
MeshData blank() {
    MeshData m;
    ShapeBuilder b(m);
    m.beginPart(0);
    b.flatRoundedRect(at(0, -0.138f, 0), {0.7f, 0.46f}, 0.07f, 3);
    return m;
}

// Slot: a long tray with raised rails along both sides.
MeshData slot() {
    const glm::vec3 size{1.2f, 0.1f, 6.2f};
    MeshData m;
    ShapeBuilder b(m);
    m.beginPart(0);
    b.roundedBox(at(0, 0, 0), size, 0.045f, 1);
    m.beginPart(0, kLighter);
    for (float x : {-0.55f, 0.55f}) b.roundedBox(at(x, 0.04f, 0), {0.1f, 0.1f, 6.2f}, 0.045f, 1);
    return normalised(m, size);
}

// The cover of a locked slot, with a padlock on it beyond the price.
MeshData slotLock() {
    const glm::vec3 size{1.6f, 0.15f, 6.2f};
    MeshData m;
    ShapeBuilder b(m);
    m.beginPart(0);
    b.roundedBox(at(0, 0, 0), size, 0.07f, 1);
    m.beginPart(1, Look{glm::vec3(1.0f), glm::vec4(1.0f, 1.0f, 1.0f, 0.7f), 1.0f});
    const float top = size.y * 0.5f;
    b.roundedBox(at(0, top + 0.01f, 1.45f), {0.56f, 0.06f, 0.44f}, 0.028f, 1);
    b.arcTube(turned(at(0, top + 0.01f, 1.67f), 90.0f, {1, 0, 0}), 0.17f, 0.045f, 0.0f, 180.0f, 8,
              6);
    return normalised(m, size);
}

// The mark of a completed slot: a green disc with a white tick.
MeshData completedCircle() {
    const glm::vec3 size{0.7f, 0.05f, 0.7f};
    MeshData m;
    ShapeBuilder b(m);
    m.beginPart(0);
    b.cylinder(at(0, 0, 0), 0.35f, 0.05f, 0.02f, 28);
    m.beginPart(1, kWhiteTrim);
    const float top = 0.026f;
    b.flatRoundedRect(turned(at(-0.075f, top, -0.03f), -45.0f, {0, 1, 0}), {0.2f, 0.07f}, 0.035f,
                      2);
    b.flatRoundedRect(turned(at(0.055f, top, 0.035f), 45.0f, {0, 1, 0}), {0.36f, 0.07f}, 0.035f, 2);
    return normalised(m, size);
}

// Box body: a chest with dark corner posts and gold bands round the top and bottom.
MeshData box() {
    const glm::vec3 size{6.3f, 1.6f, 2.9f};
    MeshData m;
    ShapeBuilder b(m);
    m.beginPart(0);
    b.roundedBox(at(0, 0, 0), size, 0.12f, 2);
    m.beginPart(0, kDarker);
    for (float x : {-1.0f, 1.0f})
        for (float z : {-1.0f, 1.0f})
            b.roundedBox(at(x * (size.x * 0.5f - 0.12f), 0, z * (size.z * 0.5f - 0.12f)),
                         {0.34f, size.y + 0.02f, 0.34f}, 0.08f, 1);
    m.beginPart(1, kGoldTrim);
    for (float y : {-0.62f, 0.66f})
        b.roundedBox(at(0, y, 0), {size.x + 0.04f, 0.14f, size.z + 0.04f}, 0.05f, 1);
    return normalised(m, size);
}

// The lid: a slab with a gold rim and a catch at the front.
MeshData boxFlap() {
    const glm::vec3 size{6.4f, 0.6f, 2.95f};
    MeshData m;
    ShapeBuilder b(m);
    m.beginPart(0);
    b.roundedBox(at(0, 0.04f, 0), {size.x, size.y - 0.08f, size.z}, 0.16f, 2);
    // Planks: darker grooves across the top.
    m.beginPart(0, kDarker);
    const float top = size.y * 0.5f + 0.002f;
    for (float z : {-0.49f, 0.49f})
        b.flatRoundedRect(at(0, top, z), {size.x - 0.5f, 0.07f}, 0.035f, 2);
    // A gold rim round the lower edge (a frame, so the open lid's underside stays wood) and the
    // catch.
    m.beginPart(1, kGoldTrim);
    const float rimY = -0.22f, rimH = 0.12f, rimW = 0.12f;
    for (float z : {-1.0f, 1.0f})
        b.roundedBox(at(0, rimY, z * (size.z + 0.04f - rimW) * 0.5f), {size.x + 0.04f, rimH, rimW},
                     0.05f, 1);
    for (float x : {-1.0f, 1.0f})
        b.roundedBox(at(x * (size.x + 0.04f - rimW) * 0.5f, rimY, 0), {rimW, rimH, size.z + 0.04f},
                     0.05f, 1);
    b.roundedBox(at(0, -0.1f, -size.z * 0.5f - 0.03f), {0.5f, 0.34f, 0.1f}, 0.04f, 1);
    m.beginPart(1, kGoldTrim);
    for (float x : {-1.0f, 1.0f})
        for (float z : {-1.0f, 1.0f})
            b.flatRoundedRect(
                at(x * (size.x * 0.5f - 0.3f), top + 0.002f, z * (size.z * 0.5f - 0.3f)),
                {0.34f, 0.34f}, 0.08f, 2);
    return normalised(m, size);
}

// A box lock: a padlock whose body carries the number, with a steel shackle on top.
MeshData lock() {
    const glm::vec3 size{0.7f, 0.7f, 0.35f};
    MeshData m;
    ShapeBuilder b(m);
    m.beginPart(0);
    b.roundedBox(at(0, -0.05f, 0), {0.7f, 0.58f, 0.35f}, 0.1f, 2);
    m.beginPart(1, kSteel);
    b.arcTube(at(0, 0.22f, 0), 0.2f, 0.055f, 0.0f, 180.0f, 10, 6);
    return normalised(m, size);
}

// A reward waiting in the box: a bundle with a pale band round it.
MeshData reward() {
    const glm::vec3 size{0.6f, 0.4f, 0.6f};
    MeshData m;
    ShapeBuilder b(m);
    m.beginPart(0);
    b.roundedBox(at(0, 0, 0), {0.6f, 0.4f, 0.6f}, 0.1f, 2);
    m.beginPart(1, Look{glm::vec3(1.0f), glm::vec4(1.0f, 1.0f, 0.9f, 0.75f)});
    b.roundedBox(at(0, 0, 0), {0.62f, 0.42f, 0.14f}, 0.05f, 1);
    return normalised(m, size);
}

// The table the board stands on: a slab whose top is the object's origin.
MeshData ground() {
    const glm::vec3 size{14.0f, 1.0f, 26.0f};
    MeshData m;
    ShapeBuilder b(m);
    m.beginPart(0);
    b.roundedBox(at(0, -0.5f, 0), size, 0.45f, 3);
    return normalised(m, size);
}

MeshData cube() {
    MeshData m;
    ShapeBuilder b(m);
    m.beginPart(0);
    b.roundedBox(at(0, 0, 0), glm::vec3(1.0f), 0.04f, 2);
    return m;
}

MeshData quad() {
    MeshData m;
    ShapeBuilder b(m);
    m.beginPart(0);
    b.quad(glm::mat4(1.0f));
    return m;
}

MeshData sphere() {
    MeshData m;
    ShapeBuilder b(m);
    m.beginPart(0);
    b.sphere(glm::mat4(1.0f), 0.5f, 16, 24);
    return m;
}

MeshData cylinder() {
    MeshData m;
    ShapeBuilder b(m);
    m.beginPart(0);
    b.cylinder(glm::mat4(1.0f), 0.5f, 1.0f, 0.03f, 32);
    return m;
}

const std::map<std::string, std::function<MeshData()>>& catalogue() {
    static const std::map<std::string, std::function<MeshData()>> meshes = {
        {"key", key},
        {"blank", blank},
        {"slot", slot},
        {"slotLock", slotLock},
        {"completedCircle", completedCircle},
        {"box", box},
        {"boxFlap", boxFlap},
        {"lock", lock},
        {"reward", reward},
        {"ground", ground},
        {"cube", cube},
        {"quad", quad},
        {"sphere", sphere},
        {"cylinder", cylinder},
    };
    return meshes;
}

}  // namespace

MeshData MeshFactory::build(const std::string& name) {
    const auto& meshes = catalogue();
    auto it = meshes.find(name);
    MeshData m = it != meshes.end() ? it->second() : cube();
    m.closePart();
    return m;
}

bool MeshFactory::knows(const std::string& name) {
    return catalogue().count(name) > 0;
}

const std::vector<std::string>& MeshFactory::names() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> out;
        for (const auto& [name, make] : catalogue()) out.push_back(name);
        return out;
    }();
    return all;
}
