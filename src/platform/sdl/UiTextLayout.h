#pragma once
// Breaks a label into lines and places each line inside its rectangle by the label's alignment,
// the way UI text and GUI labels show: explicit newlines always break, word wrap breaks at spaces
// to fit the width (a word longer than the width gets a line of its own), and each line is
// aligned on its own. Measuring is handed in, so this is plain logic.
#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "platform/gui/Rect.h"
#include "platform/ui/TextAnchor.h"

namespace vel::ui {

struct TextLine {
    std::string text;
    glm::vec2 position;  // top left of the line, screen pixels
    float width = 0.0f;
};

// Width in pixels of `text` at the label's size.
using MeasureText = std::function<float(const std::string& text)>;

std::vector<TextLine> layoutText(const std::string& text, const Rect& rect, TextAnchor alignment,
                                 bool wordWrap, float lineHeight, const MeasureText& measure);

}  // namespace vel::ui
