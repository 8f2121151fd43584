#include "platform/sdl/SceneRenderer.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <unordered_map>

#include "platform/Engine.h"
#include "platform/gui/Rect.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/Camera.h"
#include "platform/sdl/FrameWorld.h"
#include "platform/sdl/GlProgram.h"
#include "platform/sdl/Shaders.h"
#include "platform/sdl/TerrainMesh.h"

namespace vel {

namespace {

const glm::vec3 kZenith(0.22f, 0.42f, 0.78f);
const glm::vec3 kHorizon(0.72f, 0.82f, 0.92f);
const glm::vec3 kGround(0.36f, 0.36f, 0.33f);

// A vertex buffer with its layout, for MeshVertex or ShadowVertex data.
struct GpuBuffer {
    GLuint vao = 0, vbo = 0;
    GLsizei count = 0;

    void create(bool meshLayout) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        if (meshLayout) {
            const GLsizei stride = sizeof(MeshVertex);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offsetof(MeshVertex, position)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                  reinterpret_cast<void*>(offsetof(MeshVertex, color)));
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                  reinterpret_cast<void*>(offsetof(MeshVertex, params)));
        } else {
            const GLsizei stride = sizeof(ShadowVertex);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offsetof(ShadowVertex, position)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offsetof(ShadowVertex, corner)));
        }
        glBindVertexArray(0);
    }
    void upload(const void* data, size_t bytes, size_t vertices, GLenum usage) {
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, usage);
        count = static_cast<GLsizei>(vertices);
    }
    void draw() const {
        if (!count) return;
        glBindVertexArray(vao);
        glDrawArrays(GL_TRIANGLES, 0, count);
    }
    void destroy() {
        if (vbo) glDeleteBuffers(1, &vbo);
        if (vao) glDeleteVertexArrays(1, &vao);
        vao = vbo = 0;
        count = 0;
    }
};

struct CachedTerrain {
    GpuBuffer buffer;
    long long usedFrame = 0;
    size_t triangles = 0;
};

}  // namespace

struct SceneRenderer::Impl {
    GlProgram lit, sky, shadow;
    GpuBuffer world, shadows;
    GLuint emptyVao = 0;
    std::unordered_map<unsigned long long, CachedTerrain> terrains;
    FrameWorld frame;
    RenderStats stats;
    long long frameNumber = 0;
    bool open = false;
    bool culling = true;

    void uploadFrame() {
        const MeshData& tris = frame.triangles();
        world.upload(tris.vertices.data(), tris.vertices.size() * sizeof(MeshVertex), tris.vertices.size(),
                     GL_STREAM_DRAW);
        const auto& blobs = frame.shadows();
        shadows.upload(blobs.data(), blobs.size() * sizeof(ShadowVertex), blobs.size(), GL_STREAM_DRAW);
        stats.terrainTriangles = 0;
        for (const TerrainDraw& t : frame.terrains()) {
            auto it = terrains.find(t.key);
            if (it == terrains.end()) {
                it = terrains.emplace(t.key, CachedTerrain{}).first;
                MeshData mesh = terrain::build(*t.collider, t.grass);
                it->second.buffer.create(true);
                it->second.buffer.upload(mesh.vertices.data(), mesh.vertices.size() * sizeof(MeshVertex),
                                         mesh.vertices.size(), GL_STATIC_DRAW);
                it->second.triangles = mesh.triangleCount();
            }
            it->second.usedFrame = frameNumber;
            stats.terrainTriangles += it->second.triangles;
        }
        for (auto it = terrains.begin(); it != terrains.end();) {
            if (it->second.usedFrame != frameNumber) {
                it->second.buffer.destroy();
                it = terrains.erase(it);
            } else {
                ++it;
            }
        }
        stats.meshes = frame.meshCount();
        stats.culled = frame.culledCount();
        stats.creatures = frame.creatureCount();
        stats.shadows = static_cast<int>(blobs.size() / 6);
        stats.worldTriangles = tris.triangleCount();
    }

    void fog(GlProgram& p, const WorldLook& look) {
        p.set("uFog", glm::vec4(look.fogColor, look.fog ? look.fogDensity : 0.0f));
    }

    // Drawn after the opaque world at the far plane, so only the pixels nothing covers pay for
    // the clouds.
    void drawSky(const WorldLook& look, const glm::mat4& viewProjection, float time) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        sky.use();
        sky.set("uInverseViewProjection", glm::inverse(viewProjection));
        sky.set("uZenith", kZenith);
        sky.set("uHorizon", kHorizon);
        sky.set("uGround", kGround);
        sky.set("uTint", look.skyTint);
        sky.set("uRotation", glm::radians(look.skyRotation));
        sky.set("uSunDirection", look.sunDirection);
        sky.set("uSunColor", look.sunColor);
        // How much fog the far horizon takes, at the distance of a typical view.
        const float far = look.fogDensity * 300.0f;
        sky.set("uFog", glm::vec4(look.fogColor, look.fog ? 1.0f - std::exp(-far * far) : 0.0f));
        sky.set("uTime", time);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthMask(GL_TRUE);
    }

    void drawWorld(const WorldLook& look, const glm::mat4& viewProjection, glm::vec3 eye) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        lit.use();
        lit.set("uViewProjection", viewProjection);
        lit.set("uCameraPosition", eye);
        lit.set("uSunDirection", look.sunDirection);
        lit.set("uSunColor", look.sunColor);
        lit.set("uAmbientSky", look.ambientSky);
        lit.set("uAmbientGround", look.ambientGround);
        fog(lit, look);
        for (const TerrainDraw& t : frame.terrains()) {
            auto it = terrains.find(t.key);
            if (it != terrains.end()) it->second.buffer.draw();
        }
        world.draw();
    }

    void drawShadows(const WorldLook& look, const glm::mat4& viewProjection, glm::vec3 eye) {
        if (shadows.count) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1.0f, -2.0f);
            shadow.use();
            shadow.set("uViewProjection", viewProjection);
            shadow.set("uCameraPosition", eye);
            fog(shadow, look);
            shadows.draw();
            glDisable(GL_POLYGON_OFFSET_FILL);
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
        }
        glBindVertexArray(0);
    }
};

SceneRenderer::SceneRenderer() : impl_(std::make_unique<Impl>()) {}
SceneRenderer::~SceneRenderer() {
    close();
}

bool SceneRenderer::open(std::string& error) {
    close();
    Impl& m = *impl_;
    if (!m.lit.build("lit", shaders::kLitVertex, shaders::kLitFragment, error) ||
        !m.sky.build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error) ||
        !m.shadow.build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, error))
        return false;
    m.world.create(true);
    m.shadows.create(false);
    glGenVertexArrays(1, &m.emptyVao);
    m.open = true;
    return true;
}

void SceneRenderer::close() {
    Impl& m = *impl_;
    if (!m.open) return;
    m.lit.destroy();
    m.sky.destroy();
    m.shadow.destroy();
    m.world.destroy();
    m.shadows.destroy();
    for (auto& [key, t] : m.terrains) t.buffer.destroy();
    m.terrains.clear();
    if (m.emptyVao) glDeleteVertexArrays(1, &m.emptyVao);
    m.emptyVao = 0;
    m.open = false;
}

const RenderStats& SceneRenderer::stats() const {
    return impl_->stats;
}

void SceneRenderer::renderFrame(Engine& engine, int width, int height) {
    Impl& m = *impl_;
    ++m.frameNumber;
    std::vector<const Camera*> cameras;
    for (const Camera* c : engine.findComponents<Camera>())
        if (c->isActiveAndEnabled()) cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    m.stats.cameras = static_cast<int>(cameras.size());

    // The frame's world holds what any of this frame's views can see.
    std::vector<ViewVolume> views;
    glm::vec3 eye;
    glm::mat4 view, projection;
    const Rect whole{0, 0, static_cast<float>(width), static_cast<float>(height)};
    if (cameras.empty()) {
        defaultView(engine, width, height, eye, view, projection);
        views.push_back(ViewVolume::of(projection * view));
    } else {
        for (const Camera* c : cameras) {
            const Rect r = c->pixelRect(glm::vec2(width, height));
            if (r.width >= 1.0f && r.height >= 1.0f)
                views.push_back(ViewVolume::of(c->projectionMatrix(r.width / r.height) * c->viewMatrix()));
        }
    }
    m.frame.collect(engine, m.culling ? views : std::vector<ViewVolume>{});
    m.uploadFrame();

    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const Camera* c : cameras) renderCamera(engine, *c, width, height);
    if (cameras.empty()) renderView(engine, eye, view, projection, whole, width, height);
}

void SceneRenderer::setCulling(bool on) {
    impl_->culling = on;
}

void SceneRenderer::defaultView(Engine& engine, int width, int height, glm::vec3& eye, glm::mat4& view,
                                glm::mat4& projection) {
    // No camera yet: look over the ground from above its near edge.
    glm::vec3 target(0.0f, 1.0f, 0.0f);
    eye = glm::vec3(0.0f, 6.0f, -14.0f);
    const TerrainCollider* ground = nullptr;
    for (const TerrainCollider* t : engine.findComponents<TerrainCollider>())
        if (t->isActiveAndEnabled()) {
            ground = t;
            break;
        }
    if (ground) {
        const TerrainCollider& t = *ground;
        const glm::vec3 s = t.transform().lossyScale();
        const glm::vec3 origin = t.transform().position() + t.center * s;
        const glm::vec3 size = t.size * s;
        target = origin + glm::vec3(size.x * 0.5f, 0.0f, size.z * 0.5f);
        target.y = t.heightAt(target.x, target.z);
        eye =
            glm::vec3(target.x, target.y + std::max(size.y, 5.0f) + size.z * 0.15f, origin.z - size.z * 0.1f);
    }
    view = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::lookAtLH(eye, target, glm::vec3(0, 1, 0));
    const float aspect = height > 0 ? static_cast<float>(width) / height : 1.0f;
    projection = glm::perspective(glm::radians(60.0f), aspect, 0.3f, 2000.0f);
}

void SceneRenderer::renderCamera(Engine& engine, const Camera& camera, int width, int height) {
    const Rect pixels = camera.pixelRect(glm::vec2(width, height));
    if (pixels.width < 1.0f || pixels.height < 1.0f) return;
    const glm::vec4 background = camera.backgroundColor;
    const int gx = static_cast<int>(pixels.x),
              gy = static_cast<int>(static_cast<float>(height) - pixels.yMax());
    glEnable(GL_SCISSOR_TEST);
    glScissor(gx, gy, static_cast<int>(pixels.width), static_cast<int>(pixels.height));
    if (camera.clearFlags == CameraClearFlags::SolidColor) {
        glClearColor(background.x, background.y, background.z, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    renderView(engine, camera.transform().position(), camera.viewMatrix(),
               camera.projectionMatrix(pixels.width / pixels.height), pixels, width, height,
               camera.clearFlags == CameraClearFlags::Skybox);
}

void SceneRenderer::renderView(Engine& engine, glm::vec3 eye, const glm::mat4& view,
                               const glm::mat4& projection, const Rect& pixels, int /*width*/, int height,
                               bool drawSky) {
    Impl& m = *impl_;
    const int gx = static_cast<int>(pixels.x),
              gy = static_cast<int>(static_cast<float>(height) - pixels.yMax());
    glViewport(gx, gy, static_cast<int>(pixels.width), static_cast<int>(pixels.height));
    glEnable(GL_SCISSOR_TEST);
    glScissor(gx, gy, static_cast<int>(pixels.width), static_cast<int>(pixels.height));
    const glm::mat4 viewProjection = projection * view;
    const WorldLook& look = m.frame.look();
    m.drawWorld(look, viewProjection, eye);
    if (drawSky) m.drawSky(look, viewProjection, static_cast<float>(engine.time().unscaledTime));
    m.drawShadows(look, viewProjection, eye);
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace vel
