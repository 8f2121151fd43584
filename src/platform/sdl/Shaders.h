#pragma once
// Shader sources of the world renderer (GLSL 330 core, kept to what GLSL ES 300 has).
//  - lit: the world's triangles with sun, sky/ground ambient, shine, glow and fog; its vertex stage
//    comes in three kinds: ground (already in the world), placed copies of a rigid mesh, and
//    creature bodies moved by their creature's joints and placement (read from two textures)
//  - sky: a full-screen gradient dome with sun and drifting clouds, tinted and turned by the sky material
//  - shadow: soft round blobs on the ground under creatures

namespace vel::shaders {

extern const char* const kLitVertex;
extern const char* const kMeshVertex;
extern const char* const kBodyVertex;
extern const char* const kLitFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;

}  // namespace vel::shaders
