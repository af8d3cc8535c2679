// The fresh game as the window draws it: a real picture, with every key drawn where the
// engine's camera (the one the ray casts use) says it is.
#include <algorithm>
#include <cmath>
#include <set>

#include "WindowTestSupport.h"
#include "frontend/window/MeshFactory.h"
#include "platform/Camera.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "platform/SceneObject.h"

namespace {

using kktest::WindowedGame;

// Hue in degrees and saturation of a colour in 0..1.
glm::vec2 hueSaturation(glm::vec3 c) {
    const float hi = std::max({c.x, c.y, c.z}), lo = std::min({c.x, c.y, c.z});
    const float d = hi - lo;
    if (hi <= 0.0f || d <= 1e-4f) return {0.0f, 0.0f};
    float h;
    if (hi == c.x)
        h = std::fmod((c.y - c.z) / d, 6.0f);
    else if (hi == c.y)
        h = (c.z - c.x) / d + 2.0f;
    else
        h = (c.x - c.y) / d + 4.0f;
    h *= 60.0f;
    if (h < 0.0f) h += 360.0f;
    return {h, d / hi};
}

float hueDistance(float a, float b) {
    const float d = std::fabs(a - b);
    return std::min(d, 360.0f - d);
}

bool isAncestor(const platform::SceneObject& ancestor, const platform::SceneObject* o) {
    for (; o; o = o->parent())
        if (o == &ancestor) return true;
    return false;
}

TEST(WindowScreenshot, FreshGameShowsEveryKeyWhereTheCameraProjectsIt) {
    KK_REQUIRE_DISPLAY();
    WindowedGame game(7, registerGameScenes, /*tutorialCompleted=*/true);
    ASSERT_TRUE(game.booted());
    ASSERT_TRUE(game.reachGame());
    game.frames(30);  // the fresh board at rest
    game.window().render();
    const Screenshot::Image shot = game.window().capture();
    game.window().present();
    ASSERT_EQ(glm::ivec2(shot.width, shot.height), game.window().drawableSize());

    // Not blank: a drawn game has many colours, not a cleared screen.
    std::set<std::uint32_t> colours;
    for (int y = 0; y < shot.height; y += 7)
        for (int x = 0; x < shot.width; x += 7) {
            const glm::u8vec4 p = shot.at(x, y);
            colours.insert((p.x >> 3) << 10 | (p.y >> 3) << 5 | (p.z >> 3));
        }
    EXPECT_GT(colours.size(), 60u);

    const platform::Camera* camera = platform::Camera::main();
    ASSERT_NE(camera, nullptr);
    int keysChecked = 0;
    for (platform::MeshRenderer* r :
         platform::scenes().findObjectsOfType<platform::MeshRenderer>()) {
        if (!MeshFactory::isKey(r->mesh()) || !r->visible()) continue;
        const glm::mat4 m = r->object().localToWorld();
        // On the top of the key's bow (the mesh spans -0.5..0.5), between its number and the
        // ring round it.
        const glm::vec3 world = glm::vec3(m * glm::vec4(-0.336f, 0.5f, 0.0f, 1.0f));
        const glm::vec3 screen = camera->worldToScreenPoint(world);
        const int px = static_cast<int>(screen.x),
                  py = shot.height - 1 - static_cast<int>(screen.y);
        ASSERT_TRUE(px >= 1 && py >= 1 && px < shot.width - 1 && py < shot.height - 1)
            << r->object().name();
        const glm::vec3 expected(r->material().color);
        const glm::vec2 want = hueSaturation(expected);
        // Most of the pixels around the point carry the key's own hue (lighting changes only
        // their brightness).
        int matching = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const glm::vec3 got = glm::vec3(shot.at(px + dx, py + dy)) / 255.0f;
                const glm::vec2 hs = hueSaturation(got);
                if (hs.y > 0.35f && hueDistance(hs.x, want.x) < 22.0f) ++matching;
            }
        const glm::u8vec4 seen = shot.at(px, py);
        EXPECT_GE(matching, 5) << "colour " << int(seen.x) << "," << int(seen.y) << ","
                               << int(seen.z) << " want " << expected.x << "," << expected.y << ","
                               << expected.z << " key at " << world.x << ", " << world.y << ", "
                               << world.z << " drawn at pixel (" << px << ", " << py
                               << ") in another colour";
        // And a tap on that very pixel goes to the slot holding the key.
        const auto hit = platform::physics().raycast(camera->screenPointToRay(glm::vec2(screen)));
        ASSERT_TRUE(hit.has_value());
        platform::SceneObject* slot = hit->object();
        ASSERT_NE(slot, nullptr);
        EXPECT_TRUE(isAncestor(*slot, &r->object())) << "the tap went to " << slot->name();
        ++keysChecked;
    }
    EXPECT_GE(keysChecked, 10);
}

TEST(WindowScreenshot, WritesThePngItCaptured) {
    KK_REQUIRE_DISPLAY();
    WindowedGame game;
    ASSERT_TRUE(game.reachGame());
    kktest::TempDir out;
    game.window().render();
    std::string error;
    ASSERT_TRUE(game.window().saveScreenshot(out / "nested/shot.png", error)) << error;
    game.window().present();
    std::ifstream f(out / "nested/shot.png", std::ios::binary);
    char magic[8] = {};
    f.read(magic, 8);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    EXPECT_GT(std::filesystem::file_size(out / "nested/shot.png"), 10000u);
}

}  // namespace
