// The world's meshes as one frame's batch puts them together, without a display: the library's
// parts, the copies in world space, their indices and ranges, and when a frame is built anew.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <set>
#include <string>
#include <vector>

#include "frontend/window/MeshBatch.h"
#include "frontend/window/MeshFactory.h"
#include "frontend/window/MeshLibrary.h"

namespace {

// One triangle on the slanted plane x + y = 1, its normal across it.
MeshLibrary::Part slantedTriangle() {
    MeshLibrary::Part p;
    // The normal leans on two axes on purpose: a stretch along one axis must tilt it, which a
    // normal along a single axis would not show.
    const glm::vec3 n = glm::normalize(glm::vec3(1.0f, 1.0f, 0.0f));
    p.vertices = {{{1.0f, 0.0f, 0.0f}, n}, {{0.0f, 1.0f, 0.0f}, n}, {{0.0f, 1.0f, 1.0f}, n}};
    p.indices = {0, 1, 2};
    // Set by hand to agree with the three indices above, as the library's own parts are required
    // to.
    p.info.indexCount = 3;
    return p;
}

// Builds each mesh afresh from the factory and walks it beside the library's copy, index by index.
// The index numbers themselves may differ, since a part counts from its own first vertex; what
// must match is the vertex each one leads to.
TEST(MeshLibrary, PartsKeepTheirOwnTrianglesAndOnlyTheVerticesTheyUse) {
    MeshLibrary library;
    for (const std::string& name : MeshFactory::names()) {
        SCOPED_TRACE(name);
        const MeshData made = MeshFactory::build(name);
        const MeshLibrary::Mesh& mesh = library.get(name);
        // Stops here on a mismatch, because the loop below indexes both part lists with the same
        // p.
        ASSERT_EQ(mesh.parts.size(), made.parts.size());
        for (size_t p = 0; p < made.parts.size(); ++p) {
            const MeshLibrary::Part& part = mesh.parts[p];
            const MeshData::Part& from = made.parts[p];
            ASSERT_EQ(part.indices.size(), from.indexCount);
            EXPECT_EQ(part.info.indexCount, from.indexCount);
            EXPECT_EQ(part.info.material, from.material);
            std::set<std::uint32_t> used;
            for (std::uint32_t i = 0; i < from.indexCount; ++i) {
                // The factory's parts share one index list and one vertex list, so a part's i-th
                // index sits firstIndex places in.
                const MeshData::Vertex& want = made.vertices[made.indices[from.firstIndex + i]];
                ASSERT_LT(part.indices[i], part.vertices.size());
                const MeshData::Vertex& got = part.vertices[part.indices[i]];
                ASSERT_EQ(got.position, want.position) << "index " << i;
                ASSERT_EQ(got.normal, want.normal) << "index " << i;
                used.insert(part.indices[i]);
            }
            // Each index was checked to be below the vertex count, so as many distinct indices as
            // vertices means that none is left over: 0 1 2 2 1 3 gives a set of four, right for
            // four vertices and wrong for five.
            EXPECT_EQ(used.size(), part.vertices.size())
                << "part " << p << " keeps unused vertices";
        }
    }
    // An unknown name shares the cube, as the scene's fallback.
    EXPECT_EQ(&library.get("no such mesh"), &library.get("cube"));
}

TEST(MeshBatch, CopiesLieInTheWorldWithTheirNormalsStillAcrossTheSurface) {
    const MeshLibrary::Part part = slantedTriangle();
    // glm's translate, rotate and scale multiply on the right, so in the cases below a vertex
    // meets the scale first, then the turn, then this move.
    const glm::mat4 moved = glm::translate(glm::mat4(1.0f), {3.0f, -1.0f, 2.0f});
    const struct {
        const char* what;
        glm::mat4 model;
    } cases[] = {
        {"moved", moved},
        {"turned and scaled alike", glm::scale(glm::rotate(moved, 0.7f, {0, 1, 0}), glm::vec3(2))},
        {"stretched along x", glm::scale(moved, {3.0f, 1.0f, 1.0f})},
        {"turned, then flattened", glm::scale(glm::rotate(moved, 0.4f, {0, 0, 1}), {1, 0.2f, 2})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new batch for each case, so that build() has no earlier frame to compare with and must
        // return true.
        MeshBatch batch;
        batch.begin();
        batch.add(part, c.model, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
        ASSERT_TRUE(batch.build());
        const std::vector<MeshBatch::Vertex>& v = batch.vertices();
        ASSERT_EQ(v.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            const glm::vec3 want = glm::vec3(c.model * glm::vec4(part.vertices[i].position, 1));
            EXPECT_NEAR(glm::distance(v[i].position, want), 0.0f, 1e-5f) << "vertex " << i;
            EXPECT_EQ(v[i].color, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
        }
        // The normal stays square to the surface however the copy is stretched.
        const glm::vec3 n = glm::normalize(v[0].normal);
        // Two edges that are not parallel fix the plane, so a normal square to both is square to
        // the surface. Under the stretch by 3 along x, the first edge becomes (-3, 1, 0): a normal
        // put through the model itself, (3, 1, 0), gives -8 before normalizing, while one divided
        // by the scale, (1/3, 1, 0), gives 0.
        EXPECT_NEAR(glm::dot(n, glm::normalize(v[1].position - v[0].position)), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::dot(n, glm::normalize(v[2].position - v[1].position)), 0.0f, 1e-5f);
        // And still points out of the side it faced.
        const glm::vec3 face =
            glm::cross(v[1].position - v[0].position, v[2].position - v[0].position);
        const glm::vec3 before = glm::cross(part.vertices[1].position - part.vertices[0].position,
                                            part.vertices[2].position - part.vertices[0].position);
        // Which way the unmoved triangle winds against its normal. Here the cross product is (1,
        // 1, 0), along the normal, so side is 1.
        const float side = glm::dot(before, part.vertices[0].normal) > 0.0f ? 1.0f : -1.0f;
        // The determinant's sign allows for a mirroring model, which would reverse the winding.
        // The four models here have 1, 8, 3 and 0.4, all positive, so the face and the normal must
        // simply agree.
        EXPECT_GT(side * glm::dot(face, n) * glm::determinant(glm::mat3(c.model)), 0.0f);
    }
}

TEST(MeshBatch, EachCopysIndicesPointAtItsOwnVerticesAndRangesFollowTheCopies) {
    MeshLibrary library;
    // This reference is used after the next get(), so the test relies on the library leaving parts
    // already handed out where they are.
    const MeshLibrary::Part& key = library.get("key").parts.front();
    const MeshLibrary::Part& slot = library.get("slot").parts.front();
    MeshBatch batch;
    batch.begin();
    batch.add(key, glm::translate(glm::mat4(1.0f), {1, 0, 0}), glm::vec4(1));
    batch.add(slot, glm::mat4(1.0f), glm::vec4(1));
    // A range takes in the copies added since the range before it, or since begin(). The second
    // call, with nothing added between, must come out empty rather than repeat the first.
    const MeshBatch::Range solid = batch.range();
    const MeshBatch::Range none = batch.range();
    batch.add(key, glm::translate(glm::mat4(1.0f), {0, 2, 0}), glm::vec4(1, 1, 1, 0.5f));
    const MeshBatch::Range seeThrough = batch.range();
    ASSERT_TRUE(batch.build());

    const auto keyCount = static_cast<std::uint32_t>(key.indices.size());
    const auto slotCount = static_cast<std::uint32_t>(slot.indices.size());
    EXPECT_EQ(solid.first, 0u);
    EXPECT_EQ(solid.count, keyCount + slotCount);
    EXPECT_EQ(none.count, 0u);
    EXPECT_EQ(seeThrough.first, keyCount + slotCount);
    EXPECT_EQ(seeThrough.count, keyCount);
    // Both sizes are settled before the loops below index into the lists.
    ASSERT_EQ(batch.indices().size(), 2 * keyCount + slotCount);
    ASSERT_EQ(batch.vertices().size(), 2 * key.vertices.size() + slot.vertices.size());

    // Every index of a copy names a vertex of that copy, in the place its mesh gave it.
    const struct {
        const MeshLibrary::Part* part;
        std::uint32_t firstIndex;
        size_t firstVertex;
        glm::vec3 offset;
    } copies[] = {
        {&key, 0, 0, {1, 0, 0}},
        {&slot, keyCount, key.vertices.size(), {0, 0, 0}},
        {&key, keyCount + slotCount, key.vertices.size() + slot.vertices.size(), {0, 2, 0}}};
    for (const auto& c : copies) {
        for (size_t i = 0; i < c.part->indices.size(); ++i) {
            const std::uint32_t index = batch.indices()[c.firstIndex + i];
            // A copy's indices are its part's, shifted by the vertices of the copies before it.
            // With 10 key vertices and 4 slot vertices, index 2 of the second key would become 16.
            ASSERT_EQ(index, c.firstVertex + c.part->indices[i]);
            // Exact equality is fair here: these models only shift, so no rounding from a turn or
            // a scale comes in.
            EXPECT_EQ(batch.vertices()[index].position,
                      c.part->vertices[c.part->indices[i]].position + c.offset);
        }
    }
}

TEST(MeshBatch, OnlyAFrameThatDiffersFromTheLastIsBuiltAgain) {
    MeshLibrary library;
    const MeshLibrary::Part& key = library.get("key").parts.front();
    const MeshLibrary::Part& slot = library.get("slot").parts.front();
    const glm::mat4 here(1.0f);
    // A shift this small must still count as a change; a comparison with a looser tolerance would
    // leave the key drawn in its old place.
    const glm::mat4 there = glm::translate(here, {0.0f, 0.001f, 0.0f});
    const glm::vec4 white(1.0f), grey(0.5f, 0.5f, 0.5f, 1.0f);
    struct Copy {
        const MeshLibrary::Part* part;
        glm::mat4 model;
        glm::vec4 color;
    };
    // The two copies differ in part and colour, so swapping them gives a frame that really
    // differs.
    const std::vector<Copy> first = {{&key, here, white}, {&slot, here, grey}};
    const struct {
        const char* what;
        std::vector<Copy> next;
        bool built;
    } cases[] = {
        {"the same copies", first, false},
        {"a key moved a little", {{&key, there, white}, {&slot, here, grey}}, true},
        {"a key recoloured", {{&key, here, grey}, {&slot, here, grey}}, true},
        {"a copy fewer", {{&key, here, white}}, true},
        {"a copy more", {{&key, here, white}, {&slot, here, grey}, {&key, there, white}}, true},
        {"the same copies in another order", {{&slot, here, grey}, {&key, here, white}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MeshBatch batch;
        // Plays the first frame and builds it, then fills in the next one and leaves it unbuilt
        // for the check after the loop.
        for (const std::vector<Copy>* frame : {&first, &c.next}) {
            batch.begin();
            for (const Copy& copy : *frame) batch.add(*copy.part, copy.model, copy.color);
            batch.range();
            // Compared by address, not content: in the first case the next frame holds equal
            // copies but is a separate vector, so it is not built here.
            if (frame == &first) {
                ASSERT_TRUE(batch.build()) << "the first frame is always built";
            }
        }
        // This single call judges the second frame against the first.
        EXPECT_EQ(batch.build(), c.built);
        size_t vertices = 0;
        for (const Copy& copy : c.next) vertices += copy.part->vertices.size();
        // Holds whether or not the frame was built: an unchanged frame keeps its vertices, and one
        // with a copy fewer keeps none of the dropped copy's.
        EXPECT_EQ(batch.vertices().size(), vertices);
    }
}

}  // namespace
