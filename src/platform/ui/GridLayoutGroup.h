#pragma once
// Lays its active children out in a grid of equal cells, left to right then top to bottom,
// from its own top left corner (reference pixels). It lays out every frame after the frame
// steps; layoutChildren() brings it up to date at once (after spawning items, before measuring).
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/Component.h"

namespace vel {

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup : public Component {
    VEL_COMPONENT(GridLayoutGroup)
  public:
    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f, 0.0f};
    glm::vec4 padding{0.0f};                               // left, right, top, bottom
    GridConstraint constraint = GridConstraint::Flexible;  // Flexible: as many columns as fit its width
    int constraintCount = 2;

    void layoutChildren();
    // Columns used for `count` children.
    int columnCount(int count) const;
    // The width and height the children need, padding included.
    glm::vec2 preferredSize() const;

    void onLateUpdate() override { layoutChildren(); }

  private:
    int activeChildren() const;
};

}  // namespace vel
