/*
 * Registers the four numbers that define a rectangle; edges and centre are derived.
 */
#include "platform/gui/Rect.h"

#include "platform/ReflectionBuilder.h"

namespace vel {

void Rect::reflect(RecordBuilder<Rect>& b) {
    b.field("x", &Rect::x).field("y", &Rect::y).field("width", &Rect::width).field("height", &Rect::height);
}

}  // namespace vel
