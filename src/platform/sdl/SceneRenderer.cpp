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
#include "platform/sdl/GlMeshLayout.h"
#include "platform/sdl/GlProgram.h"
#include "platform/sdl/Shaders.h"
#include "platform/sdl/SkyClouds.h"
#include "platform/sdl/TerrainMesh.h"

namespace vel {

namespace {

const glm::vec3 kZenith(0.22f, 0.42f, 0.78f);
const glm::vec3 kHorizon(0.72f, 0.82f, 0.92f);
const glm::vec3 kGround(0.36f, 0.36f, 0.33f);
// Faces wound outward, seen through the game's left-handed view, turn clockwise on screen.
const GLenum kFrontFace = GL_CW;

// A vertex buffer of MeshVertex data with its layout, and maybe an index list.
struct GpuBuffer {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei count = 0, indexCount = 0;

    void create(bool meshLayout) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        if (meshLayout) describeMeshVertices();
        glBindVertexArray(0);
    }
    void uploadIndices(const std::vector<uint32_t>& indices) {
        glBindVertexArray(vao);
        if (!ebo) glGenBuffers(1, &ebo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
        indexCount = static_cast<GLsizei>(indices.size());
    }
    void upload(const void* data, size_t bytes, size_t vertices, GLenum usage) {
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, usage);
        count = static_cast<GLsizei>(vertices);
    }
    void draw() const {
        if (!count) return;
        glBindVertexArray(vao);
        if (indexCount)
            glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
        else
            glDrawArrays(GL_TRIANGLES, 0, count);
    }
    void destroy() {
        if (vbo) glDeleteBuffers(1, &vbo);
        if (ebo) glDeleteBuffers(1, &ebo);
        if (vao) glDeleteVertexArrays(1, &vao);
        vao = vbo = ebo = 0;
        count = indexCount = 0;
    }
};

// One terrain's tiles on the GPU, every level of each, and their bounds for culling.
struct CachedTerrain {
    terrain::TerrainTiles tiles;  // bounds only: the vertex and index lists are handed over
    std::vector<GpuBuffer> buffers;
    std::vector<size_t> triangles;
    long long usedFrame = 0;

    // Uploads tiles built from the terrain on the game's thread (the collider may be gone by now).
    void build(terrain::TerrainTiles built) {
        tiles = std::move(built);
        buffers.resize(tiles.tiles.size());
        triangles.resize(tiles.tiles.size());
        for (size_t i = 0; i < tiles.tiles.size(); ++i) {
            terrain::TerrainTile& tile = tiles.tiles[i];
            buffers[i].create(true);
            buffers[i].upload(tile.vertices.data(), tile.vertices.size() * sizeof(MeshVertex),
                              tile.vertices.size(), GL_STATIC_DRAW);
            buffers[i].uploadIndices(tile.indices);
            triangles[i] = tile.triangleCount();
            tile = {};
        }
    }
    void destroy() {
        for (GpuBuffer& b : buffers) b.destroy();
        buffers.clear();
    }
};

// Per-copy attributes, read once per instance, at `offset` in `buffer`.
void instanceFloats(GLuint location, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                    size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, type, normalized, stride, reinterpret_cast<void*>(offset));
    glVertexAttribDivisor(location, 1);
}

// A MeshInstance: rows, normal columns, tint and surface.
void meshInstanceLayout(GLuint buffer, size_t base) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const GLsizei stride = sizeof(MeshInstance);
    for (GLuint r = 0; r < 3; ++r)
        instanceFloats(4 + r, 4, GL_FLOAT, GL_FALSE, stride, base + offsetof(MeshInstance, rows) + r * 16);
    for (GLuint c = 0; c < 3; ++c)
        instanceFloats(7 + c, 3, GL_FLOAT, GL_FALSE, stride,
                       base + offsetof(MeshInstance, normalColumns) + c * 12);
    instanceFloats(10, 4, GL_FLOAT, GL_FALSE, stride, base + offsetof(MeshInstance, tint));
    instanceFloats(11, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + offsetof(MeshInstance, params));
    instanceFloats(12, 1, GL_FLOAT, GL_FALSE, stride, base + offsetof(MeshInstance, ownSurface));
}

// A creature body on the GPU: every joint's share of vertices and the joint each belongs to.
struct BodyVertex {
    MeshVertex vertex;
    uint32_t joint;
};

// A creature drawn in a view: where it stands (the top three rows of creature to world) and its
// slot in the joint table.
struct BodyInstance {
    glm::vec4 rows[3];
    uint32_t slot;
};

// The per-copy attributes of a body, from `first` on in the bound instance buffer.
void bodyInstanceLayout(size_t first) {
    const GLsizei stride = sizeof(BodyInstance);
    const size_t base = first * sizeof(BodyInstance);
    glEnableVertexAttribArray(5);
    glVertexAttribIPointer(5, 1, GL_UNSIGNED_INT, stride,
                           reinterpret_cast<void*>(base + offsetof(BodyInstance, slot)));
    glVertexAttribDivisor(5, 1);
    for (GLuint r = 0; r < 3; ++r)
        instanceFloats(6 + r, 4, GL_FLOAT, GL_FALSE, stride, base + offsetof(BodyInstance, rows) + r * 16);
}

// One detail of a creature body on the GPU.
struct BodyMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;

    void build(const CreatureShape& shape, creatures::Detail detail, GLuint instances) {
        std::vector<BodyVertex> vertices;
        std::vector<uint32_t> indices;
        const std::vector<MeshData> byJoint = creatures::bodyOnJoints(shape, detail);
        for (size_t j = 0; j < byJoint.size(); ++j) {
            const IndexedMesh shared = IndexedMesh::of(byJoint[j]);
            const uint32_t base = static_cast<uint32_t>(vertices.size());
            for (const MeshVertex& v : shared.vertices) vertices.push_back({v, static_cast<uint32_t>(j)});
            for (uint32_t i : shared.indices) indices.push_back(base + i);
        }
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ebo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(BodyVertex)),
                     vertices.data(), GL_STATIC_DRAW);
        const GLsizei stride = sizeof(BodyVertex);
        describeMeshVertices(stride);
        glEnableVertexAttribArray(4);
        glVertexAttribIPointer(4, 1, GL_UNSIGNED_INT, stride,
                               reinterpret_cast<void*>(offsetof(BodyVertex, joint)));
        glBindBuffer(GL_ARRAY_BUFFER, instances);
        bodyInstanceLayout(0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
        indexCount = static_cast<GLsizei>(indices.size());
    }
    // Draws `copies` creatures from `first` on in the instance buffer.
    void draw(GLuint instances, size_t first, GLsizei copies) const {
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, instances);
        bodyInstanceLayout(first);
        glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr, copies);
    }
    void destroy() {
        if (vbo) glDeleteBuffers(1, &vbo);
        if (ebo) glDeleteBuffers(1, &ebo);
        if (vao) glDeleteVertexArrays(1, &vao);
        vao = vbo = ebo = 0;
    }
};

// A creature body at every detail, built once per distinct shape.
struct CachedBody {
    BodyMesh details[creatures::kDetails];
    long long usedFrame = 0;

    void build(const CreatureShape& shape, GLuint instances) {
        for (int d = 0; d < creatures::kDetails; ++d)
            details[d].build(shape, static_cast<creatures::Detail>(d), instances);
    }
    void destroy() {
        for (BodyMesh& m : details) m.destroy();
    }
};

// A mesh whose copies are drawn in one call: its vertices, and the buffer of per-copy data.
struct InstancedMesh {
    GpuBuffer vertices;
    GLuint instances = 0;
    GLsizei copies = 0;

    void create(const MeshData& mesh) {
        const IndexedMesh shared = IndexedMesh::of(mesh);
        vertices.create(true);
        vertices.upload(shared.vertices.data(), shared.vertices.size() * sizeof(MeshVertex),
                        shared.vertices.size(), GL_STATIC_DRAW);
        vertices.uploadIndices(shared.indices);
        glGenBuffers(1, &instances);
    }
    // The triangles drawn.
    size_t draw() const {
        if (!copies || !vertices.indexCount) return 0;
        glBindVertexArray(vertices.vao);
        glDrawElementsInstanced(GL_TRIANGLES, vertices.indexCount, GL_UNSIGNED_INT, nullptr, copies);
        return static_cast<size_t>(vertices.indexCount / 3) * static_cast<size_t>(copies);
    }
    void destroy() {
        vertices.destroy();
        if (instances) glDeleteBuffers(1, &instances);
        instances = 0;
        copies = 0;
    }
};

// A float texture read texel by texel, 1024 texels a row, grown as needed.
struct DataTexture {
    static constexpr int kWidth = 1024;
    GLuint id = 0;
    int rows = 0;

    // Uploads `texels` texels of four `type` values each (RGBA32F for floats, RGBA16F for halves).
    size_t upload(const void* data, size_t texels, GLenum internal, GLenum type, size_t texelBytes) {
        if (!id) glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        const int needed = std::max(1, static_cast<int>((texels + kWidth - 1) / kWidth));
        if (needed > rows) {
            rows = needed;
            glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), kWidth, rows, 0, GL_RGBA, type,
                         nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
        const int full = static_cast<int>(texels / kWidth), rest = static_cast<int>(texels % kWidth);
        const auto* bytes = static_cast<const unsigned char*>(data);
        if (full) glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWidth, full, GL_RGBA, type, bytes);
        if (rest)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, full, rest, 1, GL_RGBA, type,
                            bytes + static_cast<size_t>(full) * kWidth * texelBytes);
        return texels * texelBytes;
    }
    void destroy() {
        if (id) glDeleteTextures(1, &id);
        id = 0;
        rows = 0;
    }
};

}  // namespace

struct SceneRenderer::Impl {
    GlProgram lit, meshProgram, bodyProgram, sky, shadow;
    std::unordered_map<const MeshData*, InstancedMesh> meshes;
    GLuint meshInstances = 0;
    std::vector<MeshInstance> staged;
    std::unordered_map<unsigned long long, CachedBody> bodies;
    GLuint bodyInstances = 0;
    std::vector<BodyInstance> instances;
    struct BodyRun {
        const BodyMesh* body;
        size_t first;
        GLsizei count;
    };
    std::vector<BodyRun> runs;
    std::vector<signed char> details;  // per drawn creature in this view; -1 out of it
    DataTexture joints;
    GLuint shadowVao = 0, shadowInstances = 0;
    GLsizei shadowCount = 0;
    GLuint emptyVao = 0;
    GLuint clouds = 0;  // the sky's cloud density
    std::unordered_map<unsigned long long, CachedTerrain> terrains;
    std::unordered_map<unsigned long long, terrain::TerrainTiles> newTerrains;  // built, not uploaded
    FrameWorld frame;
    // The frame's views as prepareFrame copied them from the cameras.
    struct View {
        glm::vec3 eye{0.0f};
        glm::mat4 view{1.0f}, projection{1.0f};
        Rect pixels;
        bool clearColor = false;
        glm::vec4 background{0.0f};
        bool sky = true;
    };
    std::vector<View> views;
    int width = 0, height = 0;
    float time = 0.0f;
    int cameraCount = 0;
    // What drawing a frame reads after its upload, kept apart from the prepared copy so that the
    // next frame can be prepared while this one is drawn.
    struct Drawing {
        std::vector<View> views;
        int width = 0, height = 0;
        float time = 0.0f;
        WorldLook look;
        std::vector<CreatureDraw> creatures;
        std::vector<glm::vec4> worlds;
        std::vector<unsigned long long> terrains;
    } drawing;
    RenderStats stats;
    long long frameNumber = 0;
    bool open = false;
    bool culling = true;

    size_t stream(GLuint buffer, const void* data, size_t bytes) {
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
        return bytes;
    }

    void uploadFrame() {
        size_t uploaded = 0;
        // Rigid meshes: every copy of every kind in one buffer, each kind reading its stretch.
        staged.clear();
        for (const MeshBatch& b : frame.meshes())
            staged.insert(staged.end(), b.instances.begin(), b.instances.end());
        uploaded += stream(meshInstances, staged.data(), staged.size() * sizeof(MeshInstance));
        size_t first = 0;
        for (const MeshBatch& b : frame.meshes()) {
            auto [it, added] = meshes.try_emplace(b.mesh);
            if (added) it->second.create(*b.mesh);
            glBindVertexArray(it->second.vertices.vao);
            meshInstanceLayout(meshInstances, first * sizeof(MeshInstance));
            it->second.copies = static_cast<GLsizei>(b.instances.size());
            first += b.instances.size();
        }
        glBindVertexArray(0);
        // Creatures: their parts only when a creature came, went or changed; their joints always.
        // Creatures: a body per distinct shape, built once; their joints and placement every frame.
        for (const CreatureDraw& c : frame.creatures()) {
            auto [it, added] = bodies.try_emplace(c.shapeKey);
            if (added) it->second.build(*c.shape, bodyInstances);
            it->second.usedFrame = frameNumber;
        }
        for (auto it = bodies.begin(); it != bodies.end();) {
            if (it->second.usedFrame + 600 < frameNumber) {
                it->second.destroy();
                it = bodies.erase(it);
            } else {
                ++it;
            }
        }
        const auto& j = frame.creatureJoints();
        if (!frame.creatures().empty()) {
            uploaded +=
                joints.upload(j.data(), j.size() / 4, GL_RGBA16F, GL_HALF_FLOAT, 4 * sizeof(uint16_t));
        }
        const auto& blobs = frame.shadows();
        uploaded += stream(shadowInstances, blobs.data(), blobs.size() * sizeof(ShadowBlob));
        shadowCount = static_cast<GLsizei>(blobs.size());
        stats.uploadBytes = uploaded;
        stats.terrainTriangles = 0;
        for (const TerrainDraw& t : frame.terrains()) {
            auto it = terrains.find(t.key);
            if (it == terrains.end()) {
                auto built = newTerrains.find(t.key);
                if (built == newTerrains.end()) continue;
                it = terrains.emplace(t.key, CachedTerrain{}).first;
                it->second.build(std::move(built->second));
            }
            it->second.usedFrame = frameNumber;
        }
        newTerrains.clear();
        for (auto it = terrains.begin(); it != terrains.end();) {
            if (it->second.usedFrame != frameNumber) {
                it->second.destroy();
                it = terrains.erase(it);
            } else {
                ++it;
            }
        }
        stats.cameras = cameraCount;
        stats.meshes = frame.meshCount();
        stats.culled = frame.culledCount();
        stats.creatures = frame.creatureCount();
        stats.shadows = static_cast<int>(blobs.size());
        stats.worldTriangles = frame.triangleCount();
        drawing.views = views;
        drawing.width = width;
        drawing.height = height;
        drawing.time = time;
        drawing.look = frame.look();
        drawing.creatures = frame.creatures();
        drawing.worlds = frame.creatureWorlds();
        drawing.terrains.clear();
        for (const TerrainDraw& t : frame.terrains()) drawing.terrains.push_back(t.key);
    }

    void light(GlProgram& p, const WorldLook& look, const glm::mat4& viewProjection, glm::vec3 eye) {
        p.use();
        p.set("uViewProjection", viewProjection);
        p.set("uCameraPosition", eye);
        p.set("uSunDirection", look.sunDirection);
        p.set("uSunColor", look.sunColor);
        p.set("uAmbientSky", look.ambientSky);
        p.set("uAmbientGround", look.ambientGround);
        fog(p, look);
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
        glActiveTexture(GL_TEXTURE3);
        glBindTexture(GL_TEXTURE_2D, clouds);
        glActiveTexture(GL_TEXTURE0);
        sky.set("uClouds", 3);
        sky.set("uCloudCells", static_cast<float>(sky::kCloudCells));
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthMask(GL_TRUE);
    }

    // Hands what is drawn so far to the rasteriser without waiting for it. A software renderer
    // then fills those pixels on its own threads while this one sets up the next triangles, rather
    // than all of them at the end of the frame; for a GPU it is an early submit. The ground goes in
    // one piece after the creatures: handed over in parts, it cost more to set up than it saved.
    static constexpr size_t kRasteriseEvery = 6000;  // triangles; a crowd is handed over in parts
    size_t unsubmitted = 0;
    void submitted(size_t triangles) {
        unsubmitted += triangles;
        if (unsubmitted >= kRasteriseEvery) startRasterising();
    }
    void startRasterising() {
        if (unsubmitted) glFlush();
        unsubmitted = 0;
    }

    void drawWorld(const WorldLook& look, const glm::mat4& viewProjection, glm::vec3 eye, float viewHeight) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        const ViewVolume volume = ViewVolume::of(viewProjection);
        // Creatures and scenery first: they hide ground, and ground drawn after them is cheaper.
        light(meshProgram, look, viewProjection, eye);
        for (const auto& [mesh, m] : meshes) submitted(m.draw());
        startRasterising();
        if (!drawing.creatures.empty()) {
            // The creatures this view can see, detail by detail and shape by shape.
            instances.clear();
            runs.clear();
            const auto& worlds = drawing.worlds;
            const auto& drawn = drawing.creatures;
            details.resize(drawn.size());
            for (size_t i = 0; i < drawn.size(); ++i)
                details[i] = volume.touches(glm::vec3(drawn[i].bounds), drawn[i].bounds.w)
                                 ? static_cast<signed char>(
                                       creatures::detailInView(viewProjection, drawn[i].bounds, viewHeight))
                                 : -1;
            for (int d = 0; d < creatures::kDetails; ++d)
                for (size_t i = 0; i < drawn.size(); ++i) {
                    if (details[i] != d) continue;
                    const BodyMesh* body = &bodies.at(drawn[i].shapeKey).details[d];
                    if (runs.empty() || runs.back().body != body) runs.push_back({body, instances.size(), 0});
                    const size_t slot = static_cast<size_t>(drawn[i].slot);
                    instances.push_back({{worlds[slot * 3], worlds[slot * 3 + 1], worlds[slot * 3 + 2]},
                                         static_cast<uint32_t>(slot)});
                    ++runs.back().count;
                    stats.worldTriangles += static_cast<size_t>(body->indexCount / 3);
                }
            stats.uploadBytes +=
                stream(bodyInstances, instances.data(), instances.size() * sizeof(BodyInstance));
            light(bodyProgram, look, viewProjection, eye);
            glActiveTexture(GL_TEXTURE2);
            glBindTexture(GL_TEXTURE_2D, joints.id);
            glActiveTexture(GL_TEXTURE0);
            bodyProgram.set("uJoints", 2);
            // Bodies are closed and wound outward: their far sides need no setting up.
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            glFrontFace(kFrontFace);
            for (const BodyRun& r : runs) {
                r.body->draw(bodyInstances, r.first, r.count);
                submitted(static_cast<size_t>(r.body->indexCount / 3) * static_cast<size_t>(r.count));
            }
            glDisable(GL_CULL_FACE);
            startRasterising();
        }
        light(lit, look, viewProjection, eye);
        // The ground nearest first, so what lies behind a hill fails the depth test early.
        for (unsigned long long key : drawing.terrains) {
            auto it = terrains.find(key);
            if (it == terrains.end()) continue;
            const CachedTerrain& cached = it->second;
            for (const terrain::TileDraw& d : terrain::visibleTiles(cached.tiles, volume, eye)) {
                const size_t i =
                    static_cast<size_t>((d.level * cached.tiles.tilesZ + d.z) * cached.tiles.tilesX + d.x);
                cached.buffers[i].draw();
                stats.terrainTriangles += cached.triangles[i];
            }
        }
        glBindVertexArray(0);
    }

    void drawShadows(const WorldLook& look, const glm::mat4& viewProjection, glm::vec3 eye) {
        if (shadowCount) {
            glEnable(GL_BLEND);
            // Blobs are black: the ground under one is only scaled down, nothing is added to it
            // (and the picture's alpha is left as it was).
            glBlendFuncSeparate(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
            glDepthMask(GL_FALSE);
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1.0f, -2.0f);
            shadow.use();
            shadow.set("uViewProjection", viewProjection);
            shadow.set("uCameraPosition", eye);
            fog(shadow, look);
            glBindVertexArray(shadowVao);
            glDrawArraysInstanced(GL_TRIANGLES, 0, 6, shadowCount);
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
        !m.meshProgram.build("mesh", shaders::kMeshVertex, shaders::kLitFragment, error) ||
        !m.bodyProgram.build("body", shaders::kBodyVertex, shaders::kLitFragment, error) ||
        !m.shadow.build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, error))
        return false;
    glGenBuffers(1, &m.meshInstances);
    glGenBuffers(1, &m.bodyInstances);
    glGenVertexArrays(1, &m.shadowVao);
    glGenBuffers(1, &m.shadowInstances);
    glBindVertexArray(m.shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, m.shadowInstances);
    instanceFloats(0, 3, GL_FLOAT, GL_FALSE, sizeof(ShadowBlob), offsetof(ShadowBlob, centre));
    instanceFloats(1, 3, GL_FLOAT, GL_FALSE, sizeof(ShadowBlob), offsetof(ShadowBlob, side));
    instanceFloats(2, 3, GL_FLOAT, GL_FALSE, sizeof(ShadowBlob), offsetof(ShadowBlob, ahead));
    instanceFloats(3, 1, GL_FLOAT, GL_FALSE, sizeof(ShadowBlob), offsetof(ShadowBlob, darkness));
    glBindVertexArray(0);
    glGenVertexArrays(1, &m.emptyVao);
    m.clouds = sky::createCloudTexture();
    m.open = true;
    return true;
}

void SceneRenderer::close() {
    Impl& m = *impl_;
    if (!m.open) return;
    m.lit.destroy();
    m.sky.destroy();
    m.shadow.destroy();
    m.meshProgram.destroy();
    m.bodyProgram.destroy();
    for (auto& [mesh, instanced] : m.meshes) instanced.destroy();
    m.meshes.clear();
    for (auto& [key, body] : m.bodies) body.destroy();
    m.bodies.clear();
    if (m.bodyInstances) glDeleteBuffers(1, &m.bodyInstances);
    m.bodyInstances = 0;
    m.joints.destroy();
    if (m.meshInstances) glDeleteBuffers(1, &m.meshInstances);
    if (m.shadowInstances) glDeleteBuffers(1, &m.shadowInstances);
    if (m.shadowVao) glDeleteVertexArrays(1, &m.shadowVao);
    m.meshInstances = m.shadowInstances = m.shadowVao = 0;
    for (auto& [key, t] : m.terrains) t.destroy();
    m.terrains.clear();
    if (m.emptyVao) glDeleteVertexArrays(1, &m.emptyVao);
    m.emptyVao = 0;
    if (m.clouds) glDeleteTextures(1, &m.clouds);
    m.clouds = 0;
    m.open = false;
}

const RenderStats& SceneRenderer::stats() const {
    return impl_->stats;
}

void SceneRenderer::prepareFrame(Engine& engine, int width, int height) {
    Impl& m = *impl_;
    std::vector<const Camera*> cameras;
    for (const Camera* c : engine.enabledComponents<Camera>()) cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    m.cameraCount = static_cast<int>(cameras.size());
    m.width = width;
    m.height = height;
    m.time = static_cast<float>(engine.time().unscaledTime);

    // The frame's world holds what any of this frame's views can see.
    m.views.clear();
    std::vector<ViewVolume> volumes;
    if (cameras.empty()) {
        Impl::View v;
        v.pixels = Rect{0, 0, static_cast<float>(width), static_cast<float>(height)};
        defaultView(engine, width, height, v.eye, v.view, v.projection);
        m.views.push_back(v);
    }
    for (const Camera* c : cameras) {
        Impl::View v;
        v.pixels = c->pixelRect(glm::vec2(width, height));
        if (v.pixels.width < 1.0f || v.pixels.height < 1.0f) continue;
        v.eye = c->transform().position();
        v.view = c->viewMatrix();
        v.projection = c->projectionMatrix(v.pixels.width / v.pixels.height);
        v.clearColor = c->clearFlags == CameraClearFlags::SolidColor;
        v.background = c->backgroundColor;
        v.sky = c->clearFlags == CameraClearFlags::Skybox;
        m.views.push_back(v);
    }
    std::vector<FrameWorld::Sight> sights;
    for (const Impl::View& v : m.views) {
        volumes.push_back(ViewVolume::of(v.projection * v.view));
        sights.push_back({v.projection * v.view, v.pixels.height});
    }
    m.frame.collect(engine, m.culling ? volumes : std::vector<ViewVolume>{}, sights);
    // New ground is cut into tiles here, while its collider surely exists.
    for (const TerrainDraw& t : m.frame.terrains())
        if (!m.terrains.count(t.key) && !m.newTerrains.count(t.key))
            m.newTerrains.emplace(t.key, terrain::buildTiles(*t.collider, t.grass));
}

void SceneRenderer::drawFrame(const std::function<void()>& copied) {
    Impl& m = *impl_;
    ++m.frameNumber;
    m.uploadFrame();
    if (copied) copied();
    const Impl::Drawing& d = m.drawing;
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, d.width, d.height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const Impl::View& v : d.views) {
        const int gx = static_cast<int>(v.pixels.x),
                  gy = static_cast<int>(static_cast<float>(d.height) - v.pixels.yMax());
        const int gw = static_cast<int>(v.pixels.width), gh = static_cast<int>(v.pixels.height);
        glViewport(gx, gy, gw, gh);
        glEnable(GL_SCISSOR_TEST);
        glScissor(gx, gy, gw, gh);
        if (v.clearColor) {
            glClearColor(v.background.x, v.background.y, v.background.z, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        const glm::mat4 viewProjection = v.projection * v.view;
        const WorldLook& look = d.look;
        m.drawWorld(look, viewProjection, v.eye, v.pixels.height);
        if (v.sky) m.drawSky(look, viewProjection, d.time);
        m.drawShadows(look, viewProjection, v.eye);
        glDisable(GL_SCISSOR_TEST);
    }
}

void SceneRenderer::setCulling(bool on) {
    impl_->culling = on;
}

void SceneRenderer::defaultView(Engine& engine, int width, int height, glm::vec3& eye, glm::mat4& view,
                                glm::mat4& projection) {
    // No camera yet: look over the ground from above its near edge.
    glm::vec3 target(0.0f, 1.0f, 0.0f);
    eye = glm::vec3(0.0f, 6.0f, -14.0f);
    if (const TerrainCollider* ground = engine.enabledComponents<TerrainCollider>().front()) {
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

}  // namespace vel
