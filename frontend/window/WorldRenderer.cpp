#include "frontend/window/WorldRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "frontend/window/MeshFactory.h"
#include "platform/Camera.h"
#include "platform/Rendering.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/Widgets.h"

namespace {

// Fog starts beyond the board and reaches its strongest at the far edge of the table.
constexpr float kFogNear = 30.0f;
constexpr float kFogFar = 70.0f;
// How far a shadow is drawn towards the eye, as a part of its distance: well above the depth
// buffer's resolution across the table, well below a key's height.
constexpr float kShadowPull = 0.0001f;

glm::vec4 partColor(const platform::MeshRenderer& r, const MeshData::Part& p) {
    const auto& materials = r.materials();
    if (p.material >= 0 && static_cast<size_t>(p.material) < materials.size())
        return materials[p.material].color;
    const glm::vec4 base = materials.empty() ? glm::vec4(1.0f) : materials.front().color;
    glm::vec3 rgb = glm::min(glm::vec3(base) * p.look.shade, glm::vec3(1.0f));
    rgb = glm::mix(rgb, glm::vec3(p.look.overlay), p.look.overlay.w);
    return {rgb, p.look.alpha >= 0.0f ? p.look.alpha : base.w};
}

glm::vec3 origin(const glm::mat4& m) {
    return glm::vec3(m[3]);
}
glm::vec3 flat(glm::vec3 v) {
    return {v.x, 0.0f, v.z};
}

}  // namespace

void WorldRenderer::batchMeshes() {
    // The solid pieces nearest the camera first, so hidden pixels are rarely shaded; the ground
    // last, as everything stands on it (its centre may be nearer than the table's). See-through
    // pieces back to front, after everything solid.
    std::stable_sort(opaque_.begin(), opaque_.end(), [](const MeshItem& a, const MeshItem& b) {
        if (a.floor != b.floor) return b.floor;
        return a.depth < b.depth;
    });
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const MeshItem& a, const MeshItem& b) { return a.depth > b.depth; });
    meshBatch_.begin();
    auto add = [&](const std::vector<MeshItem>& items) {
        for (const MeshItem& m : items) {
            meshBatch_.add(*m.part, m.model, m.color);
            stats_.triangles += static_cast<long long>(m.part->indices.size() / 3);
        }
        return meshBatch_.range();
    };
    opaqueRange_ = add(opaque_);
    outlineRange_ = add(outlines_);
    transparentRange_ = add(transparent_);
    meshBatch_.upload();
    for (const MeshBatch::Range& r : {opaqueRange_, outlineRange_, transparentRange_})
        if (r.count > 0) ++stats_.draws;
}

float WorldRenderer::depthOf(const glm::vec3& world) const {
    return -(view_ * glm::vec4(world, 1.0f)).z;
}

void WorldRenderer::addMesh(const platform::MeshRenderer& renderer, const glm::mat4& model) {
    const MeshLibrary::Mesh& mesh = meshes_.get(renderer.mesh());
    const float depth = depthOf(origin(model));
    // Lifted keys are drawn a touch brighter.
    const bool isKey = MeshFactory::isKey(renderer.mesh());
    const float lift = isKey ? liftOf(model) : 0.0f;
    const bool floor = renderer.mesh() == "ground";
    for (const MeshLibrary::Part& part : mesh.parts) {
        glm::vec4 color = partColor(renderer, part.info);
        if (lift > 0.0f)
            color = glm::vec4(
                glm::min(glm::vec3(color) * (1.0f + 0.16f * lift) + glm::vec3(0.04f * lift),
                         glm::vec3(1.0f)),
                color.w);
        if (color.w <= 0.003f) continue;
        (color.w < 0.995f ? transparent_ : opaque_).push_back({&part, model, color, depth, floor});
    }
    // A lifted key is outlined: its body's back faces, a little larger, drawn in a warm light.
    if (isKey && lift > 0.25f && !mesh.parts.empty())
        outlines_.push_back({&mesh.parts.front(), glm::scale(model, glm::vec3(1.08f, 1.3f, 1.16f)),
                             glm::vec4(1.0f, 0.93f, 0.55f, 1.0f), depth, false});
    ++stats_.meshes;
    const std::string& name = renderer.mesh();
    if (floor) {
        groundTop_ = origin(model).y;
        haveGround_ = true;
    } else if (isKey) {
        casters_.push_back({model, true});
    } else if (name == "slot" || name == "box") {
        casters_.push_back({model, false});
        if (name == "slot") {
            glm::vec2 lo(1e30f), hi(-1e30f);
            for (float x : {-0.5f, 0.5f})
                for (float z : {-0.5f, 0.5f}) {
                    const glm::vec3 p = glm::vec3(model * glm::vec4(x, 0.5f, z, 1.0f));
                    lo = glm::min(lo, glm::vec2(p.x, p.z));
                    hi = glm::max(hi, glm::vec2(p.x, p.z));
                }
            trays_.push_back({lo, hi, glm::vec3(model * glm::vec4(0.0f, 0.5f, 0.0f, 1.0f)).y});
        }
    }
}

float WorldRenderer::liftOf(const glm::mat4& model) {
    // How far a key is held above its tray (a selected run, a key in flight), 0 at rest to 1.
    const float bottom = glm::vec3(model * glm::vec4(0.0f, -0.5f, 0.0f, 1.0f)).y;
    return std::clamp((bottom - 0.3f) / 0.9f, 0.0f, 1.0f);
}

void WorldRenderer::collect(platform::SceneObject& o) {
    if (o.isDestroyed() || !o.activeSelf()) return;
    if (auto* canvas = o.getComponent<platform::Canvas>(); canvas && canvas->isRootCanvas()) {
        // Screen canvases are the UI pass's; world canvases are drawn after the world.
        if (canvas->enabled() && !canvas->isScreenSpace()) worldCanvases_.push_back(canvas);
        return;
    }
    bool haveModel = false;
    glm::mat4 model(1.0f);
    auto modelOf = [&]() -> const glm::mat4& {
        if (!haveModel) {
            model = o.localToWorld();
            haveModel = true;
        }
        return model;
    };
    for (const auto& c : o.components()) {
        if (c->isDestroyed() || !c->enabled()) continue;
        platform::Component* p = c.get();
        if (auto* r = dynamic_cast<platform::MeshRenderer*>(p)) {
            addMesh(*r, modelOf());
        } else if (auto* t = dynamic_cast<platform::WorldText*>(p)) {
            if (!t->text().empty() && t->alpha() > 0.003f)
                texts_.push_back({t, modelOf(), depthOf(origin(modelOf()))});
        } else if (auto* e = dynamic_cast<platform::ParticleEmitter*>(p)) {
            if (!e->particles().empty()) emitters_.push_back(e);
        } else if (auto* l = dynamic_cast<platform::Light*>(p); l && !haveLight_) {
            light_.direction = l->direction();
            light_.color = l->color();
            light_.intensity = l->intensity();
            light_.ambient = l->ambient();
            haveLight_ = true;
        }
    }
    for (size_t i = 0; i < o.childCount(); ++i) collect(o.child(i));
}

void WorldRenderer::quadState() {
    // Every flat thing draws in one state (blended, depth tested, not written), which keeps a
    // software renderer from compiling a shader variant for each.
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void WorldRenderer::meshState(bool blended) {
    // With the fewest variants opaque and see-through meshes share one state (blended, depth
    // written): an opaque colour blends to itself, and see-through pieces are drawn back to
    // front after everything solid, so Mesa's software renderer compiles one variant of the mesh
    // shader, not two. Elsewhere solid meshes are not blended, which spares every pixel a read of
    // what lies behind it. Every mesh is wound outwards, so the faces turned away are never
    // rasterised.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    if (blended) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
}

void WorldRenderer::drawBackground(glm::vec4 color) {
    // A soft vertical gradient of the camera's colour behind everything, drawn at the far plane
    // after the meshes so only the pixels they left uncovered are shaded.
    quadState();
    batch_.begin(glm::mat4(1.0f));
    QuadBatch::Shape s;
    s.color = glm::vec4(glm::vec3(color) * 0.72f, 1.0f);
    s.colorTop =
        glm::vec4(glm::min(glm::vec3(color) * 1.3f + glm::vec3(0.03f), glm::vec3(1.0f)), 1.0f);
    batch_.rect({-1.0f, -1.0f}, {2.0f, 2.0f}, s, 1.0f);
    batch_.flush();
}

void WorldRenderer::drawShadows() {
    if (casters_.empty()) return;
    keySpots_.clear();
    glm::vec3 l = glm::length(light_.direction) > 0.0f ? glm::normalize(light_.direction)
                                                       : glm::vec3(0, -1, 0);
    if (l.y > -0.2f) l = glm::normalize(glm::vec3(l.x, -0.2f, l.z));
    batch_.begin(viewProjection_);
    for (const Caster& c : casters_) {
        const glm::vec3 centre = origin(c.model);
        const float bottom = glm::vec3(c.model * glm::vec4(0.0f, -0.5f, 0.0f, 1.0f)).y;
        float plane = 0.0f;
        bool found = false;
        if (c.key) {
            // Keys shade the tray they hover over, so a lifted run visibly leaves its slot.
            for (const Tray& t : trays_)
                if (centre.x >= t.min.x && centre.x <= t.max.x && centre.z >= t.min.y - 0.4f &&
                    centre.z <= t.max.y + 0.4f && bottom >= t.top - 0.05f) {
                    plane = t.top;
                    found = true;
                    break;
                }
        }
        if (!found && haveGround_ && bottom >= groundTop_ - 0.05f) {
            plane = groundTop_;
            found = true;
        }
        if (!found) continue;
        const float h = std::max(0.0f, bottom - plane);
        // Keys that meet in one place (a merge squashing its run) cast one shadow, not a stack
        // that adds up to a black block.
        if (c.key) {
            const glm::vec2 spot(centre.x, centre.z);
            if (std::any_of(keySpots_.begin(), keySpots_.end(),
                            [&](const glm::vec2& o) { return glm::distance(o, spot) < 0.25f; }))
                continue;
            keySpots_.push_back(spot);
        }
        // Straight down for keys, so a shadow stays under its key wherever it flies; a little
        // along the light for the big pieces.
        const glm::vec3 shift = c.key ? glm::vec3(0.0f) : flat(l) * std::min(0.3f * h / -l.y, 1.5f);
        const glm::vec3 ax = flat(glm::vec3(c.model[0])), az = flat(glm::vec3(c.model[2]));
        const float grow = 1.0f + 0.08f * h;
        const glm::vec3 at(centre.x + shift.x, plane + 0.004f, centre.z + shift.z);
        const glm::vec3 hx = ax * 0.5f * grow, hz = az * 0.5f * grow;
        QuadBatch::Shape s;
        s.size = {glm::length(ax) * grow, glm::length(az) * grow};
        if (s.size.x <= 0.0f || s.size.y <= 0.0f) continue;
        s.radius = std::min(s.size.x, s.size.y) * 0.3f;
        s.softness = 0.05f + 0.07f * h;
        const float strength = c.key ? 0.3f : 0.34f;
        s.color =
            glm::vec4(0.02f, 0.03f, 0.08f, strength * std::clamp(1.0f - h / 6.0f, 0.25f, 1.0f));
        // Pulled a little towards the eye along the lines of sight: the shadow shows exactly
        // where it lies but wins the depth test against the surface under it, without a
        // polygon offset (which would make a software renderer compile one more variant of
        // its triangle set-up for the first frame).
        auto pulled = [&](const glm::vec3& p) { return eye_ + (p - eye_) * (1.0f - kShadowPull); };
        batch_.shape({pulled(at - hx - hz), pulled(at - hx + hz), pulled(at + hx + hz),
                      pulled(at + hx - hz)},
                     s);
    }
}

void WorldRenderer::drawTexts() {
    if (texts_.empty()) return;
    std::sort(texts_.begin(), texts_.end(),
              [](const TextItem& a, const TextItem& b) { return a.depth > b.depth; });
    batch_.begin(viewProjection_);
    for (const TextItem& item : texts_) {
        const platform::WorldText& t = *item.text;
        float scale = t.size() / text_.atlas().lineSkip(t.bold());
        if (t.maxWidth() > 0.0f) {
            const float wide =
                TextLayout::lineWidth(text_.atlas(), t.bold(), TextLayout::decodeUtf8(t.text())) *
                scale;
            if (wide > t.maxWidth()) scale *= t.maxWidth() / wide;
        }
        TextPainter::Frame f;
        // Drawn a little towards the camera: a text lies on its surface (a number on a key, a
        // price on a cover) and would otherwise sink into it where its plane is tilted.
        f.origin = origin(item.model);
        const glm::vec3 toEye = eye_ - f.origin;
        if (glm::length(toEye) > 0.0f) f.origin += glm::normalize(toEye) * (t.size() * 0.45f);
        f.xAxis = glm::vec3(item.model[0]) * scale;
        f.yAxis = glm::vec3(item.model[1]) * scale;
        TextPainter::Style style;
        style.color = t.color();
        style.bold = t.bold();
        style.haloWhenDark = true;
        text_.drawStyled(batch_, t.text(), t.alignment(), glm::vec2(0.0f), 0.0f, f, style);
        ++stats_.texts;
    }
}

void WorldRenderer::drawParticles() {
    if (emitters_.empty()) return;
    const glm::mat3 r(view_);
    const glm::vec3 right(r[0][0], r[1][0], r[2][0]);
    const glm::vec3 up(r[0][1], r[1][1], r[2][1]);
    batch_.begin(viewProjection_);
    for (const platform::ParticleEmitter* e : emitters_)
        for (const platform::Particle& p : e->particles()) {
            if (p.color.w <= 0.003f || p.size <= 0.0f) continue;
            const float h = p.size * 0.5f;
            const glm::vec3 x = right * h, y = up * h;
            QuadBatch::Shape s;
            s.size = glm::vec2(p.size);
            s.radius = h;
            s.softness = h * 0.45f;
            s.color = p.color;
            batch_.shape(
                {p.position - x - y, p.position - x + y, p.position + x + y, p.position + x - y},
                s);
            // A bright core makes the burst sparkle.
            s.size = glm::vec2(p.size * 0.45f);
            s.radius = s.size.x * 0.5f;
            s.softness = s.radius * 0.5f;
            s.color =
                glm::vec4(glm::mix(glm::vec3(p.color), glm::vec3(1.0f), 0.6f), p.color.w * 0.8f);
            const glm::vec3 cx = x * 0.45f, cy = y * 0.45f;
            batch_.shape({p.position - cx - cy, p.position - cx + cy, p.position + cx + cy,
                          p.position + cx - cy},
                         s);
            ++stats_.particles;
        }
}

void WorldRenderer::draw(glm::ivec2 viewport, double timeSeconds) {
    stats_ = {};
    opaque_.clear();
    transparent_.clear();
    outlines_.clear();
    texts_.clear();
    emitters_.clear();
    worldCanvases_.clear();
    casters_.clear();
    trays_.clear();
    haveLight_ = false;
    haveGround_ = false;
    light_ = MeshShader::Light{};

    glViewport(0, 0, viewport.x, viewport.y);
    glDepthMask(GL_TRUE);
    platform::Camera* camera = platform::Camera::main();
    const glm::vec4 background =
        camera ? camera->backgroundColor() : glm::vec4(0.11f, 0.13f, 0.22f, 1.0f);
    glClearColor(background.x, background.y, background.z, 1.0f);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The first frame's clear is handed to a software renderer's threads at once: they clear
    // the new frame (the kernel faulting its memory in) while the first draws wait for their
    // shader code to be made.
    const bool firstFrame = !drawnBefore_;
    drawnBefore_ = true;
    if (firstFrame) glFlush();
    if (!camera) {
        drawBackground(background);
        return;
    }

    view_ = camera->viewMatrix();
    viewProjection_ = camera->projectionMatrix() * view_;
    eye_ = camera->object().position();
    for (const auto& root : platform::scenes().rootObjects()) collect(*root);

    // The scene's space is left-handed (the camera looks along +Z) and the view mirrors it into
    // OpenGL's: outward faces then turn clockwise on the screen.
    glFrontFace(glm::determinant(glm::mat3(view_)) < 0.0f ? GL_CW : GL_CCW);
    batchMeshes();
    meshState(shader_.fewestVariants());
    shader_.begin(viewProjection_, eye_, light_, background, kFogNear, kFogFar);
    meshBatch_.draw(opaqueRange_);
    if (outlineRange_.count > 0) {
        // A lifted key's outline is its body's back faces, a little larger.
        glCullFace(GL_FRONT);
        meshBatch_.draw(outlineRange_);
        glCullFace(GL_BACK);
    }
    // At the first frame the solid meshes go to a software renderer's threads at once: they
    // rasterise them while the flat things' shader code is made, instead of the whole frame
    // after the last draw. Later frames have no such wait, and handing them over in two parts
    // measured no faster.
    if (firstFrame) glFlush();
    drawBackground(background);

    drawShadows();

    if (transparentRange_.count > 0) {
        batch_.flush();
        meshState(true);
        shader_.begin(viewProjection_, eye_, light_, background, kFogNear, kFogFar);
        meshBatch_.draw(transparentRange_);
        quadState();
    }
    drawTexts();
    drawParticles();
    if (!worldCanvases_.empty()) {
        batch_.begin(viewProjection_);
        for (platform::Canvas* c : worldCanvases_) ui_.drawCanvas(*c, timeSeconds);
    }
    // The world's flat things (shadows, texts, particles, pop-ups) go as one draw when no
    // see-through mesh lies between them.
    batch_.flush();
    quadState();
}
