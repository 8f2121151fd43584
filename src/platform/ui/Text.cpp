/*
 * Lists the label's text, font, size, colour, alignment and wrapping under the names reflection
 * knows them by.
 */
#include "platform/ui/Text.h"

#include "platform/ReflectionBuilder.h"

namespace vel {

VEL_REFLECT(Text) {
    r.field("text", &Text::text)
        .field("font", &Text::font)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("alignment", &Text::alignment)
        .field("wordWrap", &Text::wordWrap);
}

}  // namespace vel
