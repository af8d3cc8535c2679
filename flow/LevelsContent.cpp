/*
 * Reads the list of levels from content and builds one object tree per level from it. Load checks
 * names, colours and props and returns plain data; BuildTemplates then makes a template root for
 * each level and hangs the table, its rim and the props under it through the local helper part.
 * The vector it returns keeps the order of levels, so a level's place in the file is also its
 * place in the result.
 */
#include "flow/LevelsContent.h"

#include <set>

#include "foundation/ContentFile.h"
#include "platform/Rendering.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"

namespace {

using Kestrune::Core::ContentNode;

// The table sits just above the ground plane, under the slots.
constexpr glm::vec3 kTablePosition{0.0f, -0.56f, 0.5f};
// The rim's scale exceeds the table's by 0.8 in x and z, so it sticks out evenly on all four sides
// as long as both share the same centre there.
constexpr glm::vec3 kTableScale{11.6f, 0.12f, 19.5f};
constexpr glm::vec3 kRimScale{12.4f, 0.08f, 20.3f};
// A prop flattened to nothing (or turned inside out) along an axis is a slip of the pen.
constexpr float kMinScale = 0.001f;

platform::SceneObject& part(platform::SceneObject& parent, const std::string& name,
                            const std::string& mesh, glm::vec3 position, glm::vec3 scale,
                            glm::vec4 color, float yaw = 0.0f) {
    // Kept outside the scene like its template root.
    auto o = std::make_shared<platform::SceneObject>(name);
    // The parent is set first, so that the position, scale and angles that follow are taken
    // relative to it. The returned reference outlives the local pointer and so relies on the
    // parent holding its children.
    o->setParent(&parent, false);
    o->setLocalPosition(position);
    o->setLocalScale(scale);
    o->setLocalEulerAngles({0.0f, yaw, 0.0f});
    o->addComponent<platform::MeshRenderer>(
        mesh, std::vector<platform::Material>{platform::Material{name, color}});
    return *o;
}

}  // namespace

LevelsContent LevelsContent::Load(const std::string& name) {
    Kestrune::Core::ContentFile file = Kestrune::Core::ContentFile::load(name);
    ContentNode list = file.root()["levels"];
    // Checked before the loop, which would otherwise accept an empty list and return no levels at
    // all.
    if (list.size() == 0) list.fail("must list at least one level");
    LevelsContent c;
    std::set<std::string> names;
    for (const ContentNode& node : list.items()) {
        Level level;
        level.name = node["name"].asString();
        // find_first_of looks for either character, so "harbor_2" passes while "harbor 2" and
        // "harbor.2" fail.
        if (level.name.empty() || level.name.find_first_of(". ") != std::string::npos)
            node["name"].fail("must be a word without dots or blanks");
        // insert reports false in second when the name is already in the set, so the error lands
        // on the later of the two levels.
        if (!names.insert(level.name).second) node["name"].fail("is used by two levels");
        level.tableColor = node["tableColor"].asColor();
        level.rimColor = node["rimColor"].asColor();
        if (node.has("props"))
            for (const ContentNode& p : node["props"].items()) {
                Prop prop;
                prop.mesh = p["mesh"].asMesh();
                prop.position = p["position"].asVec3(-Kestrune::Core::kSceneExtent,
                                                     Kestrune::Core::kSceneExtent);
                // The lower bound rules out zero and negative scales, so a prop cannot be mirrored
                // through its scale.
                prop.scale = p["scale"].asVec3(kMinScale, Kestrune::Core::kMaxScale);
                prop.yaw = p.has("yaw") ? p["yaw"].asFloat(-360.0f, 360.0f) : 0.0f;
                prop.color = p["color"].asColor();
                level.props.push_back(prop);
            }
        c.levels.push_back(std::move(level));
    }
    return c;
}

std::vector<GameLevelData> LevelsContent::BuildTemplates() const {
    std::vector<GameLevelData> out;
    for (const Level& level : levels) {
        std::shared_ptr<platform::SceneObject> root = platform::scenes().createTemplate(level.name);
        part(*root, "Table", "cube", kTablePosition, kTableScale, level.tableColor);
        // Lowered by 0.03 to keep the rim's top below the table's. For a cube of side 1 the
        // table's top is at -0.56 + 0.06 = -0.50 and the rim's at -0.59 + 0.04 = -0.55.
        part(*root, "TableRim", "cube", kTablePosition - glm::vec3(0.0f, 0.03f, 0.0f), kRimScale,
             level.rimColor);
        // Counts afresh for each level, so the props are named Prop_0, Prop_1 and so on in file
        // order under their own root.
        int i = 0;
        for (const Prop& p : level.props)
            part(*root, "Prop_" + std::to_string(i++), p.mesh, p.position, p.scale, p.color, p.yaw);
        out.push_back({level.name, root});
    }
    return out;
}
