/*
 * Places children in equal cells and reports the room they need. Both layoutChildren() and
 * preferredSize() take their columns from columnCount() with the same child count, which keeps
 * measuring and placing in step. The result is written straight into the children's rects,
 * replacing their own anchors, pivot, size and position.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"
#include "platform/ui/UiRect.h"

namespace vel {

template <>
struct EnumNames<GridConstraint> {
    static constexpr std::pair<GridConstraint, const char*> list[] = {
        {GridConstraint::Flexible, "Flexible"},
        {GridConstraint::FixedColumnCount, "FixedColumnCount"},
        {GridConstraint::FixedRowCount, "FixedRowCount"},
    };
};

VEL_REFLECT(GridLayoutGroup) {
    r.field("cellSize", &GridLayoutGroup::cellSize)
        .field("spacing", &GridLayoutGroup::spacing)
        .field("padding", &GridLayoutGroup::padding)
        .field("constraint", &GridLayoutGroup::constraint)
        .field("constraintCount", &GridLayoutGroup::constraintCount);
}

int GridLayoutGroup::activeChildren() const {
    int n = 0;
    // Must count exactly the children that layoutChildren() places, or the columns would not fit
    // them.
    for (Transform* c : transform().children())
        if (c->object()->activeSelf() && c->object()->getComponent<UiRect>()) ++n;
    return n;
}

int GridLayoutGroup::columnCount(int count) const {
    // Kept at 1 or more because it is used as a divisor.
    const int fixed = std::max(constraintCount, 1);
    switch (constraint) {
        case GridConstraint::FixedColumnCount:
            return fixed;
        case GridConstraint::FixedRowCount:
            // Rounds up: 7 children in 2 rows give (7 + 1) / 2 = 4 columns.
            return std::max(1, (count + fixed - 1) / fixed);
        case GridConstraint::Flexible:
            break;
    }
    // As many as fit the group's own width (its size for point anchors).
    const UiRect* own = getComponent<UiRect>();
    const float width = (own ? own->sizeDelta.x : 0.0f) - padding.x - padding.y;
    const float step = cellSize.x + spacing.x;
    // The last cell has no spacing after it, so one spacing is added to the width first: 320 wide
    // with cells of 100 and spacing 10 gives 330 / 110 = 3. A step of zero or less would make the
    // division meaningless and gives one column.
    const int fit = step > 0.0f ? static_cast<int>(std::floor((width + spacing.x) / step)) : 1;
    return std::max(1, fit);
}

glm::vec2 GridLayoutGroup::preferredSize() const {
    const int n = activeChildren();
    const int cols = columnCount(n);
    const int rows = n == 0 ? 0 : (n + cols - 1) / cols;
    // Only filled columns are measured: 2 children in a 5-column grid are two cells wide.
    const int usedCols = std::min(n, cols);
    const float w = usedCols * cellSize.x + std::max(usedCols - 1, 0) * spacing.x;
    const float h = rows * cellSize.y + std::max(rows - 1, 0) * spacing.y;
    return {w + padding.x + padding.y, h + padding.z + padding.w};
}

void GridLayoutGroup::layoutChildren() {
    const int cols = columnCount(activeChildren());
    int i = 0;
    for (Transform* c : transform().children()) {
        Object* child = c->object();
        UiRect* rect = child->getComponent<UiRect>();
        // A skipped child does not advance `i`, so it leaves no gap.
        if (!child->activeSelf() || !rect) continue;
        const int col = i % cols, row = i / cols;
        // Anchors and pivot at zero make anchoredPosition the offset from the group's top left
        // corner to the cell's.
        rect->anchorMin = rect->anchorMax = glm::vec2(0.0f);
        rect->pivot = glm::vec2(0.0f);
        rect->sizeDelta = cellSize;
        rect->anchoredPosition = {padding.x + col * (cellSize.x + spacing.x),
                                  padding.z + row * (cellSize.y + spacing.y)};
        ++i;
    }
}

}  // namespace vel
