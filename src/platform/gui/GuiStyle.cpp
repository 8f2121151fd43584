/*
 * Registers the style types' members under the names used in scene data.
 */
#include "platform/gui/GuiStyle.h"

#include "platform/ReflectionBuilder.h"

namespace vel {

void GuiStyleState::reflect(RecordBuilder<GuiStyleState>& b) {
    b.field("textColor", &GuiStyleState::textColor).field("background", &GuiStyleState::background);
}

void GuiStyle::reflect(RecordBuilder<GuiStyle>& b) {
    // Because normal is itself a reflected record, its textColor sits one level deeper in the
    // data.
    b.field("font", &GuiStyle::font)
        .field("fontSize", &GuiStyle::fontSize)
        .field("normal", &GuiStyle::normal)
        .field("alignment", &GuiStyle::alignment)
        .field("wordWrap", &GuiStyle::wordWrap);
}

}  // namespace vel
