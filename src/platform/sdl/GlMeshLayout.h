#pragma once
// How the shaders read MeshVertex data: position (0), normal (1), colour (2) and surface (3),
// from the array buffer bound now, into the vertex array bound now. `stride` lets a vertex that
// starts like a MeshVertex carry more after it.
#include "platform/sdl/MeshData.h"

namespace vel {

void describeMeshVertices(int stride = sizeof(MeshVertex));

}  // namespace vel
