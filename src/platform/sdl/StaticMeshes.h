#pragma once
// The game's rigid mesh kinds, built once: "box" (1 unit cube), "sphere" (1 unit across),
// "capsule" (radius 0.5, height 2), "plane" (10 x 10 facing up), "tree" (about 4 units tall,
// pines and broad-leaved trees) and "rock" (about 1 unit). Trees and rocks come in a few
// variants so a forest does not look copied; the renderer picks one per object. An unknown kind
// draws as a box. The material colour tints everything but a tree's trunk.
#include <string>

#include "platform/sdl/MeshData.h"

namespace vel {

class StaticMeshes {
  public:
    static constexpr int kVariants = 4;

    // True for the kinds drawn posed by CreatureBuilder rather than from here.
    static bool isCreature(const std::string& kind);
    // The mesh for `kind`; `variant` is reduced to 0..kVariants-1.
    static const MeshData& get(const std::string& kind, unsigned variant = 0);
};

}  // namespace vel
