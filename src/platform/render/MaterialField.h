#pragma once
// How Material and MaterialRef fields are read from scene files. Include it (instead of only
// platform/ReflectionBuilder.h) in a .cpp whose reflection table lists such a field.
//
//   "skyMat": "Sky"                                     a shared material of the library
//   "material": {"name": "Rock", "color": [0.4, 0.4, 0.4],
//                "floats": {"_Glossiness": 0.2}, "colors": {"_Tint": [1, 1, 1, 1]}}   its own
#include "platform/ReflectionBuilder.h"
#include "platform/render/Material.h"

namespace vel {

template <>
struct FieldCodec<Material> {
    static void read(const Json& j, Material& out, LoadContext& ctx);
};

template <>
struct FieldCodec<MaterialRef> {
    static void read(const Json& j, MaterialRef& out, LoadContext& ctx);
};

}  // namespace vel
