#include "platform/sdl/UiFill.h"

#include <algorithm>
#include <cmath>

namespace vel::ui {

namespace {

FillVertex at(const Rect& r, glm::vec2 fraction) {
    return {{r.x + fraction.x * r.width, r.y + fraction.y * r.height}, fraction};
}

void quad(std::vector<FillVertex>& out, const Rect& r, glm::vec2 f0, glm::vec2 f1) {
    const FillVertex a = at(r, f0), b = at(r, {f1.x, f0.y}), c = at(r, f1), d = at(r, {f0.x, f1.y});
    out.insert(out.end(), {a, b, c, a, c, d});
}

// Where the ray from the centre at `turn` (0..1 clockwise from straight up) leaves the unit
// square, in fractions of the rectangle. Working in fractions keeps the corners at the
// eighths whatever the rectangle's shape.
glm::vec2 edgePoint(float turn) {
    const float angle = turn * 6.28318530718f;
    const glm::vec2 dir{std::sin(angle), -std::cos(angle)};  // y downward
    const float t = 0.5f / std::max(std::abs(dir.x), std::abs(dir.y));
    return glm::vec2(0.5f) + dir * t;
}

}  // namespace

std::vector<FillVertex> fillTriangles(const Rect& rect, FillMethod method, float amount) {
    const float a = Image::clampFill(amount);
    std::vector<FillVertex> out;
    if (a <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return out;
    switch (method) {
        case FillMethod::Horizontal:
            quad(out, rect, {0.0f, 0.0f}, {a, 1.0f});
            break;
        case FillMethod::Vertical:
            quad(out, rect, {0.0f, 1.0f - a}, {1.0f, 1.0f});
            break;
        case FillMethod::Radial360: {
            // A fan around the centre through every corner the sweep passes.
            const FillVertex centre = at(rect, {0.5f, 0.5f});
            std::vector<float> turns{0.0f};
            for (float corner : {0.125f, 0.375f, 0.625f, 0.875f})
                if (corner < a) turns.push_back(corner);
            turns.push_back(a);
            for (size_t i = 0; i + 1 < turns.size(); ++i)
                out.insert(out.end(),
                           {centre, at(rect, edgePoint(turns[i])), at(rect, edgePoint(turns[i + 1]))});
            break;
        }
    }
    return out;
}

float triangleArea(const std::vector<FillVertex>& t) {
    float area = 0.0f;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const glm::vec2 u = t[i + 1].position - t[i].position, v = t[i + 2].position - t[i].position;
        area += std::abs(u.x * v.y - u.y * v.x) * 0.5f;
    }
    return area;
}

}  // namespace vel::ui
