#pragma once
// The part of a filled image that shows, as triangles with their texture coordinates: a health
// bar (horizontal, from the left), a loading bar standing up (vertical, from the bottom), or a
// cooldown dial (radial, clockwise from twelve o'clock). Plain geometry, no drawing.
#include <glm/vec2.hpp>
#include <vector>

#include "platform/gui/Rect.h"
#include "platform/ui/Image.h"

namespace vel::ui {

struct FillVertex {
    glm::vec2 position;  // screen pixels
    glm::vec2 uv;        // 0..1 over the whole picture, (0, 0) its top left
};

// Triangles (three vertices each) covering `amount` (held within 0..1) of `rect`; none at 0.
std::vector<FillVertex> fillTriangles(const Rect& rect, FillMethod method, float amount);

// The area the triangles cover, for checks.
float triangleArea(const std::vector<FillVertex>& triangles);

}  // namespace vel::ui
