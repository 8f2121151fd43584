#pragma once
// A rectangle in screen pixels, origin at the top left, y growing downward (GUI and UI alike).
#include <glm/vec2.hpp>

namespace vel {

template <class T>
class RecordBuilder;

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    glm::vec2 position() const { return {x, y}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Left and top edges inside, right and bottom edges outside, so neighbours never share a pixel.
    bool contains(glm::vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const Rect&) const = default;

    static void reflect(RecordBuilder<Rect>& b);
};

}  // namespace vel
