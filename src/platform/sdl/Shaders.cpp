/*
 * Holds the GLSL sources the world is drawn with, as constant strings. The three lit vertex stages
 * share one preamble, whose shade() lights a vertex, works out its fog and sets gl_Position; each
 * main() only brings position and normal into the world and picks colour and surface before
 * calling it. In aParams, x is the strength of the highlight, y the glow, z above 0.5 leaves the
 * colour unlit, and w above 0.5 keeps the colour from being tinted. kLitFragment serves all three,
 * while sky and shadow each have a pair of their own. Attribute locations and uniform names are a
 * contract with the code that fills them.
 */
#include "platform/sdl/Shaders.h"

namespace vel::shaders {

// What every lit vertex shader takes and hands on: the mesh vertex layout (locations 0 to 3) and
// the face's look. Faces are flat: each takes its normal, colour and surface from its last
// vertex, so its sun, sky, glow and highlight are worked out once a vertex (one highlight a face:
// the faces are small and flat, so a spot across one hardly shows, and it spares the rasteriser
// eleven values a pixel); fog is worked out at the corners and blended across.
#define VEL_LIT_VERTEX_COMMON                                                                    \
    "#version 330 core\n"                                                                        \
    "layout(location = 0) in vec3 aPosition;\n"                                                  \
    "layout(location = 1) in vec3 aNormal;\n"                                                    \
    "layout(location = 2) in vec4 aColor;\n"                                                     \
    "layout(location = 3) in vec4 aParams;\n"                                                    \
    "uniform mat4 uViewProjection;\n"                                                            \
    "uniform vec3 uCameraPosition;\n"                                                            \
    "uniform vec3 uSunDirection;\n"                                                              \
    "uniform vec3 uSunColor;\n"                                                                  \
    "uniform vec3 uAmbientSky;\n"                                                                \
    "uniform vec3 uAmbientGround;\n"                                                             \
    "uniform vec4 uFog;\n"                                                                       \
    "out float vFogKeep;\n"                                                                      \
    "flat out vec3 vLit;\n"                                                                      \
    "void shade(vec3 world, vec3 normal, vec4 color, vec4 params) {\n"                           \
    "    vec3 base = color.rgb;\n"                                                               \
    "    vLit = base;\n"                                                                         \
    "    if (params.z < 0.5) {\n"                                                                \
    /* A little wrap keeps the shaded side of a low-poly shape from going flat black. */         \
    "        float toSun = dot(normal, uSunDirection);\n"                                        \
    "        float light = max((toSun + 0.15) / 1.15, 0.0);\n"                                   \
    "        vec3 ambient = mix(uAmbientGround, uAmbientSky, normal.y * 0.5 + 0.5);\n"           \
    "        vLit = base * (ambient + uSunColor * light) + base * params.y * 1.5;\n"             \
    /* Ground and matte fur skip the highlight. */                                               \
    "        if (params.x > 0.05 && toSun >= 0.0) {\n"                                           \
    "            vec3 halfway = normalize(normalize(uCameraPosition - world) + uSunDirection);\n" \
    "            vLit += uSunColor * pow(max(dot(normal, halfway), 0.0), 24.0) * params.x;\n"    \
    "        }\n"                                                                                \
    "    }\n"                                                                                    \
    "    float d = length(uCameraPosition - world) * uFog.a;\n"                                  \
    "    vFogKeep = uFog.a > 0.0 ? exp(-d * d) : 1.0;\n"                                         \
    "    gl_Position = uViewProjection * vec4(world, 1.0);\n"                                    \
    "}\n"

// Position and normal are taken as world values. The preamble is joined in front at compile time,
// which keeps #version on the first line, as GLSL demands, and defines shade() before its use. In
// shade(), a face side-on to the sun (toSun 0) still gets 0.15 / 1.15, about 0.13 of its light,
// and the light ends at toSun -0.15.
const char* const kLitVertex = VEL_LIT_VERTEX_COMMON R"GLSL(
void main() {
    shade(aPosition, normalize(aNormal), aColor, aParams);
}
)GLSL";

// Attributes 4 to 12 describe the copy rather than the vertex. Each row dotted with (position, 1)
// gives one world coordinate: row (2, 0, 0, 5) takes x = 1 to 7. Normals have their own matrix
// because an uneven scale would tilt them off their faces, and are normalised since it may change
// their length. The clamp keeps a bright tint from pushing a colour past 1. aOwnSurface swaps all
// four surface values at once, yet the fixed-colour test still reads the mesh's own aParams.
const char* const kMeshVertex = VEL_LIT_VERTEX_COMMON R"GLSL(
layout(location = 4) in vec4 aRow0;  // object to world, by rows
layout(location = 5) in vec4 aRow1;
layout(location = 6) in vec4 aRow2;
layout(location = 7) in vec3 aNormal0;  // normals' matrix, by columns
layout(location = 8) in vec3 aNormal1;
layout(location = 9) in vec3 aNormal2;
layout(location = 10) in vec4 aTint;
layout(location = 11) in vec4 aSurface;
layout(location = 12) in float aOwnSurface;
void main() {
    vec4 p = vec4(aPosition, 1.0);
    // Fixed-colour faces (a tree's trunk) keep their colour under the material's tint.
    shade(vec3(dot(aRow0, p), dot(aRow1, p), dot(aRow2, p)),
          normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal),
          aParams.w > 0.5 ? aColor : clamp(aColor * aTint, 0.0, 1.0), aOwnSurface > 0.5 ? aSurface : aParams);
}
)GLSL";

// Each joint takes two texels and each creature 16 joints, so slot 2, joint 3 starts at texel (2 *
// 16 + 3) * 2 = 70. Rows are 1024 texels wide and hold 32 creatures; slot 32 starts the second
// row. That width and kJoints must match whatever fills uJoints. The vertex is turned by its
// joint, moved to the joint's place in the creature, then placed in the world. turn() needs a unit
// quaternion. The normal takes the same turns without the moves, and normalising it takes out an
// even scale.
const char* const kBodyVertex = VEL_LIT_VERTEX_COMMON R"GLSL(
// aPosition is on the vertex's joint.
layout(location = 4) in uint aJoint;
layout(location = 5) in uint aSlot;  // the creature's joints in uJoints, one a copy
layout(location = 6) in vec4 aRow0;  // the creature to world, by rows, one a copy
layout(location = 7) in vec4 aRow1;
layout(location = 8) in vec4 aRow2;
uniform sampler2D uJoints;  // two texels a joint: rotation, then position in the creature
const int kJoints = 16;
vec4 fetch(sampler2D s, int i) {
    return texelFetch(s, ivec2(i % 1024, i / 1024), 0);
}
vec3 turn(vec4 q, vec3 v) {
    return v + 2.0 * cross(q.xyz, cross(q.xyz, v) + q.w * v);
}
void main() {
    int j = (int(aSlot) * kJoints + int(aJoint)) * 2;
    vec4 q = fetch(uJoints, j);
    vec4 c = vec4(turn(q, aPosition) + fetch(uJoints, j + 1).xyz, 1.0);
    vec3 n = turn(q, aNormal);
    shade(vec3(dot(aRow0, c), dot(aRow1, c), dot(aRow2, c)),
          normalize(vec3(dot(aRow0.xyz, n), dot(aRow1.xyz, n), dot(aRow2.xyz, n))), aColor, aParams);
}
)GLSL";

// The face's light blended into the fog: all a lit pixel costs.
const char* const kLitFragment = R"GLSL(#version 330 core
in float vFogKeep;
flat in vec3 vLit;
uniform vec4 uFog;  // colour, density (0: no fog)
out vec4 fragColor;
void main() {
    fragColor = vec4(mix(uFog.rgb, vLit, vFogKeep), 1.0);
}
)GLSL";

// Needs no vertex buffer, only a draw of three vertices: gl_VertexID 0, 1 and 2 give the corners
// (-1, -1), (3, -1) and (-1, 3), a triangle reaching past the screen on two sides. With z equal to
// w it lies on the far plane, at depth 1.
const char* const kSkyVertex = R"GLSL(#version 330 core
uniform mat4 uInverseViewProjection;
out vec4 vNear;  // the pixel's ray through the near and the far plane, before the divide by w,
out vec4 vFar;   // which is what varies linearly across the screen
void main() {
    // One triangle that covers the screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNear = uInverseViewProjection * vec4(p, -1.0, 1.0);
    vFar = uInverseViewProjection * vec4(p, 1.0, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)GLSL";

const char* const kSkyFragment = R"GLSL(#version 330 core
in vec4 vNear;
in vec4 vFar;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uTint;
uniform float uRotation;     // radians about the vertical
uniform vec3 uSunDirection;  // towards the sun
uniform vec3 uSunColor;
uniform vec4 uFog;           // colour, how much of it reaches the horizon (0..1)
uniform float uTime;
uniform sampler2D uClouds;   // density, repeating every kCloudCells units of cloud coordinates
uniform float uCloudCells;
out vec4 fragColor;

void main() {
    vec3 dir = normalize(vFar.xyz / vFar.w - vNear.xyz / vNear.w);
    float y = dir.y;
    vec3 sky = y > 0.0 ? mix(uHorizon, uZenith, pow(y, 0.55)) : mix(uHorizon, uGround, pow(min(-y * 4.0, 1.0), 0.6));

    // Clouds and everything painted on the dome turn with the sky's rotation.
    float c = cos(uRotation), s = sin(uRotation);
    vec3 turned = vec3(c * dir.x - s * dir.z, dir.y, s * dir.x + c * dir.z);
    if (y > 0.0) {
        vec2 uv = turned.xz / (turned.y + 0.12) * 1.3 + vec2(uTime * 0.004, 0.0);
        // Four octaves of noise reach 0.9375 at most; the picture holds them scaled to 0..1.
        float density = textureLod(uClouds, uv / uCloudCells, 0.0).r * 0.9375;
        float cover = smoothstep(0.48, 0.78, density) * smoothstep(0.0, 0.18, y);
        // Thick middles bright, thin edges greyer.
        vec3 cloudColor = mix(vec3(0.8, 0.82, 0.87), vec3(1.0), smoothstep(0.55, 0.9, density)) * (0.55 + 0.45 * uSunColor);
        sky = mix(sky, cloudColor, cover * 0.9);
    }
    float toSun = max(dot(dir, uSunDirection), 0.0);
    // The glow's powers by squaring: cheaper per pixel than pow's logarithm and exponential.
    float sun2 = toSun * toSun, sun4 = sun2 * sun2, sun8 = sun4 * sun4;
    float sun16 = sun8 * sun8, sun32 = sun16 * sun16, sun64 = sun32 * sun32;
    float sun200 = sun64 * sun64 * sun64 * sun8;
    sky += uSunColor * (smoothstep(0.9992, 0.9996, toSun) * 1.5 + sun200 * 0.5 + sun8 * 0.12);
    sky *= uTint;
    sky = mix(sky, uFog.rgb, uFog.a * (1.0 - smoothstep(0.0, 0.3, abs(y))));
    fragColor = vec4(sky, 1.0);
}
)GLSL";

// Six vertices a copy make two triangles, with aSide and aAhead reaching from the centre to the
// edges, so they are half the blob's width and length. With density 0.01 and the camera 100 units
// away, d is 1 and a darkness of 0.5 falls to about 0.18. A density of 0 gives exp(0) = 1, so no
// test for missing fog is needed.
const char* const kShadowVertex = R"GLSL(#version 330 core
layout(location = 0) in vec3 aCentre;  // one blob a copy
layout(location = 1) in vec3 aSide;
layout(location = 2) in vec3 aAhead;
layout(location = 3) in float aDarkness;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec4 uFog;
out vec3 vCorner;  // -1..1 across the blob, then its darkness through the fog
const vec2 kCorners[6] = vec2[6](vec2(-1, -1), vec2(1, -1), vec2(1, 1), vec2(-1, -1), vec2(1, 1), vec2(-1, 1));
void main() {
    vec2 k = kCorners[gl_VertexID];
    // A blob is small against the fog: it fades as a whole, by the fog at its centre.
    float d = length(uCameraPosition - aCentre) * uFog.a;
    vCorner = vec3(k, aDarkness * exp(-d * d));
    gl_Position = uViewProjection * vec4(aCentre + aSide * k.x + aAhead * k.y, 1.0);
}
)GLSL";

// Black whose alpha is the darkness, so it needs alpha blending to darken the ground rather than
// paint it. Darkness is full out to 0.2 of the radius, half at 0.6 and gone at 1, which leaves the
// square's corners clear.
const char* const kShadowFragment = R"GLSL(#version 330 core
in vec3 vCorner;
out vec4 fragColor;
void main() {
    fragColor = vec4(0.0, 0.0, 0.0, vCorner.z * (1.0 - smoothstep(0.2, 1.0, length(vCorner.xy))));
}
)GLSL";

#undef VEL_LIT_VERTEX_COMMON

}  // namespace vel::shaders
