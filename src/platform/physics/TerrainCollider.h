#pragma once
// Ground as a height field, described by the designers: a grid of `resolution` x `resolution` height
// samples covering `size.x` by `size.z` units from the object's position (plus `center`) towards +X
// and +Z. Either `heights` lists the samples (row by row along Z, each 0..1 of `size.y`), or, when it
// is empty, rolling hills of up to `hillHeight` units with bumps about `hillScale` units across are
// grown from `seed`. The renderer draws the ground from the same samples.
//
// The terrain follows the object's position and scale, never its rotation.
#include <glm/vec3.hpp>
#include <vector>

#include "platform/physics/Collider.h"

namespace vel {

class TerrainCollider : public Collider {
    VEL_COMPONENT(TerrainCollider)
  public:
    static constexpr int kMinResolution = 2;
    static constexpr int kMaxResolution = 4097;

    glm::vec3 size{100.0f, 20.0f, 100.0f};
    int resolution = 65;
    std::vector<float> heights;
    int seed = 0;
    float hillHeight = 0.0f;
    float hillScale = 20.0f;

    // Ground height in world units under the world point (x, z); outside the grid the edge is extended.
    float heightAt(float x, float z) const;
    // Upward surface normal there, in world space.
    glm::vec3 normalAt(float x, float z) const;

    // The samples in the object's units above the grid's base, samples[z * sampleResolution() + x].
    // A `resolution` out of range or a `heights` list of the wrong length yields a flat grid (and a
    // log error naming the object).
    const std::vector<float>& heightSamples() const;
    int sampleResolution() const;
    // Distance between neighbouring samples along X and Z, in the object's units.
    float cellSizeX() const;
    float cellSizeZ() const;
    // Call after changing the settings at run time; the physics picks the new ground up at its next step.
    void regenerate();

    ColliderShape shape() const override;

  private:
    void build() const;
    float localHeight(float lx, float lz) const;

    mutable std::vector<float> samples_;
    mutable int builtResolution_ = 0;
    mutable bool built_ = false;
    unsigned revision_ = 1;
};

}  // namespace vel
