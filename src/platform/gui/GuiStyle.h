#pragma once
// How an immediate-mode GUI label looks: font, size, text colour and alignment. Plain settings,
// set per component in the scenes ("textStyle": {"fontSize": 24, "normal": {"textColor": [1, 0, 0]}}).
#include <glm/vec4.hpp>
#include <string>

#include "platform/ui/TextAnchor.h"

namespace vel {

template <class T>
class RecordBuilder;

// The look of one state of a style; the game only draws the normal state.
struct GuiStyleState {
    glm::vec4 textColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::string background;  // picture behind the text; empty: none

    static void reflect(RecordBuilder<GuiStyleState>& b);
};

struct GuiStyle {
    static constexpr int kDefaultFontSize = 14;

    std::string font;  // empty: the game's default font
    int fontSize = kDefaultFontSize;
    GuiStyleState normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;

    static void reflect(RecordBuilder<GuiStyle>& b);
};

}  // namespace vel
