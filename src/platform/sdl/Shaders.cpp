#include "platform/sdl/Shaders.h"

namespace vel::shaders {

// What every lit vertex shader takes and hands on: the mesh vertex layout (locations 0 to 3) and
// the world position and face look the lit fragment shader reads. Faces are flat: each takes its
// normal, colour and surface from its last vertex.
#define VEL_LIT_VERTEX_COMMON                   \
    "#version 330 core\n"                       \
    "layout(location = 0) in vec3 aPosition;\n" \
    "layout(location = 1) in vec3 aNormal;\n"   \
    "layout(location = 2) in vec4 aColor;\n"    \
    "layout(location = 3) in vec4 aParams;\n"   \
    "uniform mat4 uViewProjection;\n"           \
    "out vec3 vWorld;\n"                        \
    "flat out vec3 vNormal;\n"                  \
    "flat out vec4 vColor;\n"                   \
    "flat out vec4 vParams;\n"

const char* const kLitVertex = VEL_LIT_VERTEX_COMMON R"GLSL(
void main() {
    vWorld = aPosition;
    vNormal = aNormal;
    vColor = aColor;
    vParams = aParams;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)GLSL";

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
    vWorld = vec3(dot(aRow0, p), dot(aRow1, p), dot(aRow2, p));
    vNormal = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
    // Fixed-colour faces (a tree's trunk) keep their colour under the material's tint.
    vColor = aParams.w > 0.5 ? aColor : clamp(aColor * aTint, 0.0, 1.0);
    vParams = aOwnSurface > 0.5 ? aSurface : aParams;
    gl_Position = uViewProjection * vec4(vWorld, 1.0);
}
)GLSL";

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
    vWorld = vec3(dot(aRow0, c), dot(aRow1, c), dot(aRow2, c));
    vec3 n = turn(q, aNormal);
    vNormal = normalize(vec3(dot(aRow0.xyz, n), dot(aRow1.xyz, n), dot(aRow2.xyz, n)));
    vColor = aColor;
    vParams = aParams;
    gl_Position = uViewProjection * vec4(vWorld, 1.0);
}
)GLSL";

const char* const kLitFragment = R"GLSL(#version 330 core
in vec3 vWorld;
flat in vec3 vNormal;
flat in vec4 vColor;
flat in vec4 vParams;  // gloss, glow, unlit, fixed colour
uniform vec3 uCameraPosition;
uniform vec3 uSunDirection;  // towards the sun
uniform vec3 uSunColor;      // colour times intensity
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec4 uFog;           // colour, density (0: no fog)
out vec4 fragColor;
void main() {
    vec3 base = vColor.rgb;
    vec3 color = base;
    if (vParams.z < 0.5) {
        vec3 n = normalize(vNormal);
        // A little wrap keeps the shaded side of a low-poly shape from going flat black.
        float light = max((dot(n, uSunDirection) + 0.15) / 1.15, 0.0);
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        color = base * (ambient + uSunColor * light);
        if (vParams.x > 0.05) {  // ground and matte fur skip the highlight
            vec3 toEye = normalize(uCameraPosition - vWorld);
            vec3 halfway = normalize(toEye + uSunDirection);
            color += uSunColor * pow(max(dot(n, halfway), 0.0), 24.0) * vParams.x * step(0.0, dot(n, uSunDirection));
        }
        color += base * vParams.y * 1.5;
    }
    if (uFog.a > 0.0) {
        float d = length(uCameraPosition - vWorld) * uFog.a;
        color = mix(uFog.rgb, color, exp(-d * d));
    }
    fragColor = vec4(color, 1.0);
}
)GLSL";

const char* const kSkyVertex = R"GLSL(#version 330 core
out vec2 vNdc;
void main() {
    // One triangle that covers the screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)GLSL";

const char* const kSkyFragment = R"GLSL(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uTint;
uniform float uRotation;     // radians about the vertical
uniform vec3 uSunDirection;  // towards the sun
uniform vec3 uSunColor;
uniform vec4 uFog;           // colour, how much of it reaches the horizon (0..1)
uniform float uTime;
out vec4 fragColor;

float hash(vec2 p) {
    p = fract(p * vec2(123.34, 456.21));
    p += dot(p, p + 45.32);
    return fract(p.x * p.y);
}
float noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), u.x), mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), u.x), u.y);
}
float clouds(vec2 p) {
    float v = 0.0;
    float a = 0.5;
    for (int i = 0; i < 4; ++i) {
        v += a * noise(p);
        p = p * 2.03 + vec2(1.7, 9.2);
        a *= 0.5;
    }
    return v;
}

void main() {
    vec4 nearPoint = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    float y = dir.y;
    vec3 sky = y > 0.0 ? mix(uHorizon, uZenith, pow(y, 0.55)) : mix(uHorizon, uGround, pow(min(-y * 4.0, 1.0), 0.6));

    // Clouds and everything painted on the dome turn with the sky's rotation.
    float c = cos(uRotation), s = sin(uRotation);
    vec3 turned = vec3(c * dir.x - s * dir.z, dir.y, s * dir.x + c * dir.z);
    if (y > 0.0) {
        vec2 uv = turned.xz / (turned.y + 0.12) * 1.3 + vec2(uTime * 0.004, 0.0);
        float density = clouds(uv);
        float cover = smoothstep(0.48, 0.78, density) * smoothstep(0.0, 0.18, y);
        // Thick middles bright, thin edges greyer.
        vec3 cloudColor = mix(vec3(0.8, 0.82, 0.87), vec3(1.0), smoothstep(0.55, 0.9, density)) * (0.55 + 0.45 * uSunColor);
        sky = mix(sky, cloudColor, cover * 0.9);
    }
    float toSun = max(dot(dir, uSunDirection), 0.0);
    sky += uSunColor * (smoothstep(0.9992, 0.9996, toSun) * 1.5 + pow(toSun, 200.0) * 0.5 + pow(toSun, 8.0) * 0.12);
    sky *= uTint;
    sky = mix(sky, uFog.rgb, uFog.a * (1.0 - smoothstep(0.0, 0.3, abs(y))));
    fragColor = vec4(sky, 1.0);
}
)GLSL";

const char* const kShadowVertex = R"GLSL(#version 330 core
layout(location = 0) in vec3 aCentre;  // one blob a copy
layout(location = 1) in vec3 aSide;
layout(location = 2) in vec3 aAhead;
layout(location = 3) in float aDarkness;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vCorner;  // -1..1 across the blob, strength
const vec2 kCorners[6] = vec2[6](vec2(-1, -1), vec2(1, -1), vec2(1, 1), vec2(-1, -1), vec2(1, 1), vec2(-1, 1));
void main() {
    vec2 k = kCorners[gl_VertexID];
    vWorld = aCentre + aSide * k.x + aAhead * k.y;
    vCorner = vec3(k, aDarkness);
    gl_Position = uViewProjection * vec4(vWorld, 1.0);
}
)GLSL";

const char* const kShadowFragment = R"GLSL(#version 330 core
in vec3 vWorld;
in vec3 vCorner;
uniform vec3 uCameraPosition;
uniform vec4 uFog;
out vec4 fragColor;
void main() {
    float r = length(vCorner.xy);
    float alpha = vCorner.z * (1.0 - smoothstep(0.2, 1.0, r));
    if (uFog.a > 0.0) {
        float d = length(uCameraPosition - vWorld) * uFog.a;
        alpha *= exp(-d * d);
    }
    fragColor = vec4(0.0, 0.0, 0.0, alpha);
}
)GLSL";

#undef VEL_LIT_VERTEX_COMMON

}  // namespace vel::shaders
