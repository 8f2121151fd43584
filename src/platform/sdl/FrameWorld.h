#pragma once
// Everything the renderer draws in one frame, read from the engine's objects without touching
// the GPU: the world's triangles (every MeshRenderer, creatures posed from their animation),
// the blob shadows under creatures, the terrains to draw, and the scene's light, fog and sky.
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
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sdl/CreaturePose.h"
#include "platform/sdl/CreatureShape.h"
#include "platform/sdl/MeshData.h"
#include "platform/sdl/TerrainMesh.h"

namespace vel {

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

// A corner of a blob shadow: world position, then -1..1 across the blob and its darkness.
struct ShadowVertex {
    glm::vec3 position;
    glm::vec3 corner;
};

struct TerrainDraw {
    const TerrainCollider* collider = nullptr;
    unsigned long long key = 0;              // changes whenever the drawn ground would
    glm::vec4 grass = terrain::kGrassColor;  // the terrain's material colour, when it has one
};

// What one view can see: its six clip planes, pointing inward.
struct ViewVolume {
    glm::vec4 planes[6];
    static ViewVolume of(const glm::mat4& viewProjection);
    bool touches(glm::vec3 centre, float radius) const;
};

class FrameWorld {
  public:
    // Reads the engine's active objects; creature gaits advance by the frame's game time (also
    // for creatures out of sight). Objects no view touches are left out; no views: nothing is.
    void collect(Engine& engine, const std::vector<ViewVolume>& views = {});

    const MeshData& triangles() const { return triangles_; }
    const std::vector<ShadowVertex>& shadows() const { return shadows_; }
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
    };

    void collectLook(Engine& engine);
    void collectTerrains(Engine& engine);
    void addCreature(MeshRenderer& renderer, Tracked& tracked, float deltaTime);
    bool seen(glm::vec3 centre, float radius) const;
    float meshRadius(const MeshData& mesh);
    std::vector<MotionSample> motionOf(Object& object, Tracked& tracked, float scale, float deltaTime);
    void addShadow(glm::vec3 at, float radius, float strength);
    bool groundUnder(glm::vec3 at, float& height, glm::vec3& normal) const;

    MeshData triangles_;
    std::vector<ShadowVertex> shadows_;
    std::vector<TerrainDraw> terrains_;
    WorldLook look_;
    int creatures_ = 0;
    int meshes_ = 0;
    int culled_ = 0;
    const std::vector<ViewVolume>* views_ = nullptr;
    std::unordered_map<const MeshData*, float> meshRadii_;
    long long frame_ = 0;
    std::unordered_map<unsigned long long, Tracked> tracked_;
};

}  // namespace vel
