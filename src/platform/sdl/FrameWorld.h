#pragma once
// Everything the renderer draws in one frame, read from the engine's objects without touching
// the GPU: the rigid meshes as placed copies of the few mesh kinds, the creatures as their joints
// (their parts stay the same from frame to frame), the blob shadows under creatures, the terrains
// to draw, and the scene's light, fog and sky. Nothing is turned into triangles here.
//
// Creature poses come from the object's Animation (its playing states' clip names, times,
// weights and layers) or Animator (current and next state), found on the object or above it.
// While the body moves the stride follows how fast it really goes, so the feet keep pace with
// the ground; without any animation the speed alone picks standing, walking or running.
//
// Materials: "_Color" tints the mesh; floats "_Glossiness" (0..1 shine) and "_Glow" (0..1 light
// of its own) and a shader name containing "Unlit" change how it takes light. Pictures
// (Material::texture) are not drawn on meshes. A terrain's "terrain" MeshRenderer gives the
// grass its colour, and disabling it hides the ground.
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sdl/CreatureBuilder.h"
#include "platform/sdl/CreaturePose.h"
#include "platform/sdl/CreatureShape.h"
#include "platform/sdl/MeshData.h"
#include "platform/sdl/TerrainMesh.h"
#include "platform/sdl/ViewVolume.h"

namespace vel {

class AnimationState;
class Engine;
class Object;
class Material;
class MeshRenderer;
class TerrainCollider;

// The scene's light, fog and sky as the shaders take them.
struct WorldLook {
    glm::vec3 sunDirection{0.4f, 0.8f, 0.3f};  // towards the sun
    glm::vec3 sunColor{1.0f, 0.96f, 0.86f};    // colour times intensity
    glm::vec3 ambientSky{0.23f, 0.25f, 0.29f};
    glm::vec3 ambientGround{0.14f, 0.15f, 0.17f};
    bool fog = false;
    glm::vec3 fogColor{0.5f};
    float fogDensity = 0.0f;
    glm::vec3 skyTint{1.0f};   // the sky material's "_Tint" doubled (0.5 grey leaves the sky as painted)
    float skyRotation = 0.0f;  // the sky material's "_Rotation", degrees
};

// A blob shadow on the ground: its middle, its two half axes along the ground, how dark it is.
struct ShadowBlob {
    glm::vec3 centre;
    glm::vec3 side;
    glm::vec3 ahead;
    float darkness;
};

// One placed copy of a rigid mesh: object to world (the matrix's top three rows), the normals'
// matrix (columns), the material tint, and the material's surface when it sets one.
struct MeshInstance {
    glm::vec4 rows[3];
    glm::vec3 normalColumns[3];
    glm::vec4 tint;
    uint32_t params = 0;
    float ownSurface = 0.0f;  // 1: params replace the mesh's own surface
};

struct MeshBatch {
    const MeshData* mesh = nullptr;
    std::vector<MeshInstance> instances;
};

// A creature drawn this frame: its body (built once per distinct shape, keyed by `shapeKey`), its
// slot in the frame's joint and placement tables, and the sphere around it.
struct CreatureDraw {
    unsigned long long shapeKey = 0;
    const CreatureShape* shape = nullptr;
    int slot = 0;
    glm::vec4 bounds{0.0f};  // centre, radius
};

struct TerrainDraw {
    const TerrainCollider* collider = nullptr;
    unsigned long long key = 0;              // changes whenever the drawn ground would
    glm::vec4 grass = terrain::kGrassColor;  // the terrain's material colour, when it has one
};

class FrameWorld {
  public:
    // How tall things look in a view: its view-projection and its height in pixels.
    struct Sight {
        glm::mat4 viewProjection;
        float height;
    };
    // Reads the engine's active objects; creature gaits advance by the frame's game time (also
    // for creatures out of sight). Objects no view touches are left out; no views: nothing is.
    // With the views' sights, a creature too small to show its legs in every view (the Distant
    // detail) takes a new pose every other frame only.
    void collect(Engine& engine, const std::vector<ViewVolume>& views = {},
                 const std::vector<Sight>& sights = {});

    const std::vector<MeshBatch>& meshes() const { return batches_; }
    const std::vector<ShadowBlob>& shadows() const { return shadows_; }
    // The creatures drawn, sorted by shape, and per slot: three rows of object to world, and
    // kJoints joints of two half-float texels each: rotation (x, y, z, w), then position.
    const std::vector<CreatureDraw>& creatures() const { return drawn_; }
    const std::vector<glm::vec4>& creatureWorlds() const { return worlds_; }
    const std::vector<uint16_t>& creatureJoints() const { return joints_; }
    // The rigid meshes' triangles (creatures take theirs by how near each view sees them).
    size_t triangleCount() const;
    const std::vector<TerrainDraw>& terrains() const { return terrains_; }
    const WorldLook& look() const { return look_; }
    int creatureCount() const { return creatures_; }  // drawn
    int meshCount() const { return meshes_; }         // drawn
    int culledCount() const { return culled_; }       // out of every view

  private:
    struct Tracked {
        glm::vec3 lastPosition{0.0f};
        float speed = 0.0f;
        float stride = 0.0f;  // stride cycles walked so far
        float idle = 0.0f;
        long long seenFrame = -1;
        // The shape is rebuilt only when what it is made from changes.
        const Material* material = nullptr;
        glm::vec4 materialColor{-1.0f};
        std::string name;
        std::string mesh;
        CreatureShape shape;
        unsigned long long shapeKey = 0;
        int slot = -1;
        long long posedFrame = -1;
    };

    void collectLook(Engine& engine);
    void collectTerrains(Engine& engine);
    void addCreature(MeshRenderer& renderer, Tracked& tracked, float deltaTime);
    bool seen(glm::vec3 centre, float radius) const;
    float meshRadius(const MeshData& mesh);
    void motionOf(Object& object, Tracked& tracked, float scale, float deltaTime,
                  std::vector<MotionSample>& out);
    CreatureMotion clipMotion(const std::string& clip);
    void addShadow(glm::vec3 at, float radius, float strength);
    bool groundUnder(glm::vec3 at, float& height, glm::vec3& normal) const;

    void addMesh(const MeshData& mesh, const glm::mat4& objectToWorld, glm::vec4 tint,
                 const uint32_t* params);

    std::vector<MeshBatch> batches_;
    std::unordered_map<const MeshData*, size_t> batchOf_;
    std::vector<CreatureDraw> drawn_;
    size_t triangles_ = 0;
    std::vector<int> freeSlots_;
    int slotCount_ = 0;
    std::vector<glm::vec4> worlds_;
    std::vector<uint16_t> joints_;
    std::vector<ShadowBlob> shadows_;
    std::vector<TerrainDraw> terrains_;
    WorldLook look_;
    int creatures_ = 0;
    int meshes_ = 0;
    int culled_ = 0;
    const std::vector<ViewVolume>* views_ = nullptr;
    const std::vector<Sight>* sights_ = nullptr;
    std::unordered_map<const MeshData*, float> meshRadii_;
    long long frame_ = 0;
    std::unordered_map<unsigned long long, Tracked> tracked_;
    // Scratch reused from creature to creature, and what each clip name means for the body.
    std::vector<MotionSample> motion_;
    std::vector<const AnimationState*> playing_;
    std::unordered_map<std::string, CreatureMotion> clipMotions_;
};

}  // namespace vel
