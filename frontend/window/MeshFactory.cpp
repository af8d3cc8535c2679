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

// Key: a bow carrying the number, a shaft and a bit, lying flat. The bow's outline and the
// bit's teeth tell the kinds apart beside their colour (content picks them per kind); the
// inside colour rings the bow. Flat-faced and low in triangles: a late board holds a hundred.
enum class Bow { Round, Square, Shield, Hexagon };

MeshData key(Bow bow, int teeth) {
    const glm::vec3 size = MeshFactory::kKeySize;
    const float h = size.y;
    MeshData m;
    ShapeBuilder b(m);
    m.beginPart(0);
    struct Outline {
        int sides;
        float radius, start;
    };
    // Outlines that fill the key's depth; the bow is drawn wider than deep (an oval, a wide
    // square ...) so that two digits fit on it.
    const Outline o = bow == Bow::Round    ? Outline{16, 0.275f, 0.0f}
                      : bow == Bow::Square ? Outline{4, 0.37f, 45.0f}
                      : bow == Bow::Shield ? Outline{5, 0.29f, -90.0f}
                                           : Outline{6, 0.3f, 0.0f};
    constexpr float kWide = 1.28f, kCentre = -0.2f;
    const glm::mat4 bowAt = glm::scale(at(kCentre, 0, 0), {kWide, 1.0f, 1.0f});
    b.prism(bowAt, o.radius, h, 0.045f, o.sides, o.start);
    // Shaft and bit sit low, so the bow stands out as the head of the key.
    const float low = -h * 0.5f + 0.06f;
    b.block(at(0.32f, low, 0.07f), {0.46f, 0.12f, 0.13f});
    const float from = 0.34f, to = 0.54f, gap = 0.035f;
    const float width =
        (to - from - gap * static_cast<float>(teeth - 1)) / static_cast<float>(teeth);
    for (int t = 0; t < teeth; ++t) {
        const float x = from + width * 0.5f + static_cast<float>(t) * (width + gap);
        b.block(at(x, low, -0.06f), {width, 0.12f, 0.14f});
    }
    m.beginPart(1, kWhiteTrim);
    b.flatPolygonRing(bowAt * at(0, h * 0.5f + 0.002f, 0), o.radius - 0.045f, 0.032f, o.sides,
                      o.start);
    return normalised(m, size);
}

const std::vector<std::pair<std::string, Bow>>& bows() {
    static const std::vector<std::pair<std::string, Bow>> all = {{"round", Bow::Round},
                                                                 {"square", Bow::Square},
                                                                 {"shield", Bow::Shield},
                                                                 {"hexagon", Bow::Hexagon}};
    return all;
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
    // Seen from the player +Z is up: the short stroke falls to the right, the long one rises.
    b.flatRoundedRect(turned(at(-0.085f, top, -0.02f), 45.0f, {0, 1, 0}), {0.2f, 0.08f}, 0.04f, 2);
    b.flatRoundedRect(turned(at(0.05f, top, 0.03f), -45.0f, {0, 1, 0}), {0.38f, 0.08f}, 0.04f, 2);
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

// The rewards waiting in a box, one shape per kind (modelled at the reward's size in the scene).
constexpr glm::vec3 kRewardSize{0.95f, 0.6f, 0.8f};

// A bundle of notes: three sheets a little askew, tied with a pale band.
MeshData rewardMoneyStack() {
    MeshData m;
    ShapeBuilder b(m);
    m.beginPart(0);
    const float sheet = 0.17f;
    for (int i = 0; i < 3; ++i)
        b.roundedBox(turned(at(0, -0.3f + sheet * (0.5f + i), 0), 6.0f * (i - 1), {0, 1, 0}),
                     {0.86f, sheet * 0.92f, 0.56f}, 0.03f, 1);
    m.beginPart(1, Look{glm::vec3(1.0f), glm::vec4(1.0f, 1.0f, 0.9f, 0.85f)});
    b.block(at(0, -0.3f + sheet * 1.5f, 0), {0.2f, sheet * 3.0f + 0.02f, 0.6f});
    return normalised(m, kRewardSize);
}

// Gold bars: two side by side and one across them.
MeshData rewardGold() {
    MeshData m;
    ShapeBuilder b(m);
    m.beginPart(0);
    for (float x : {-0.22f, 0.22f}) b.roundedBox(at(x, -0.17f, 0), {0.4f, 0.26f, 0.76f}, 0.06f, 1);
    b.roundedBox(turned(at(0, 0.13f, 0), 90.0f, {0, 1, 0}), {0.4f, 0.26f, 0.9f}, 0.06f, 1);
    m.beginPart(0, kLighter);
    b.flatRoundedRect(turned(at(0, 0.262f, 0), 90.0f, {0, 1, 0}), {0.24f, 0.7f}, 0.05f, 1);
    return normalised(m, kRewardSize);
}

// A cut gem: a faceted crown on a pointed base.
MeshData rewardDiamond() {
    MeshData m;
    ShapeBuilder b(m);
    m.beginPart(0);
    b.prism(at(0, 0.12f, 0), 0.4f, 0.36f, 0.12f, 8, 22.5f);
    b.sphere(glm::scale(at(0, -0.06f, 0), {1.0f, 0.6f, 1.0f}), 0.4f, 4, 8);
    m.beginPart(0, kLighter);
    b.flatPolygonRing(at(0, 0.302f, 0), 0.28f, 0.07f, 8, 22.5f);
    return normalised(m, kRewardSize);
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
    static const std::map<std::string, std::function<MeshData()>> meshes = [] {
        std::map<std::string, std::function<MeshData()>> all = {
            {"key", [] { return key(Bow::Round, 1); }},
            {"blank", blank},
            {"slot", slot},
            {"slotLock", slotLock},
            {"completedCircle", completedCircle},
            {"box", box},
            {"boxFlap", boxFlap},
            {"lock", lock},
            {"reward", reward},
            {"rewardMoneyStack", rewardMoneyStack},
            {"rewardGold", rewardGold},
            {"rewardDiamond", rewardDiamond},
            {"ground", ground},
            {"cube", cube},
            {"quad", quad},
            {"sphere", sphere},
            {"cylinder", cylinder},
        };
        for (const auto& [name, bow] : bows())
            for (int teeth = 1; teeth <= MeshFactory::kMaxKeyTeeth; ++teeth)
                all.emplace(MeshFactory::keyMeshName(name, teeth),
                            [bow = bow, teeth] { return key(bow, teeth); });
        return all;
    }();
    return meshes;
}

}  // namespace

MeshData MeshFactory::build(const std::string& name) {
    const auto& meshes = catalogue();
    auto it = meshes.find(name);
    MeshData m = it != meshes.end() ? it->second() : cube();
    m.closePart();
    m.orientTriangles();
    return m;
}

std::string MeshFactory::keyMeshName(const std::string& bow, int teeth) {
    return "key-" + bow + "-" + std::to_string(teeth);
}

bool MeshFactory::isKey(const std::string& name) {
    return name == "key" || name.rfind("key-", 0) == 0;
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
