/*
 * Splits text at newlines, optionally wraps each paragraph to the rectangle's width, then
 * positions the resulting lines. The number of lines has to be known before the block can be
 * placed vertically, so breaking and placing are two passes. Horizontal placement uses each line's
 * own measured width.
 */
#include "platform/sdl/UiTextLayout.h"

namespace vel::ui {

namespace {

// Greedy wrap of one paragraph at spaces.
void wrapParagraph(const std::string& paragraph, float width, const MeasureText& measure,
                   std::vector<std::string>& out) {
    std::string line;
    size_t i = 0;
    // The test includes the end so that an empty paragraph still runs once and a trailing space is
    // kept as an empty last word.
    while (i <= paragraph.size()) {
        const size_t space = paragraph.find(' ', i);
        const size_t end = space == std::string::npos ? paragraph.size() : space;
        const std::string word = paragraph.substr(i, end - i);
        const std::string candidate = line.empty() ? word : line + " " + word;
        // With 10 pixel letters and width 50, "aa bbb c" gives "aa" and "bbb c": "aa bbb" measures
        // 60, while "bbb c" is exactly 50 and fits. The empty check avoids a blank line before an
        // overlong word.
        if (!line.empty() && measure(candidate) > width) {
            out.push_back(line);
            line = word;
        } else {
            line = candidate;
        }
        if (space == std::string::npos) break;
        i = space + 1;
    }
    out.push_back(line);
}

}  // namespace

std::vector<TextLine> layoutText(const std::string& text, const Rect& rect, TextAnchor alignment,
                                 bool wordWrap, float lineHeight, const MeasureText& measure) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t nl = text.find('\n', start);
        const std::string paragraph =
            text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (wordWrap && rect.width > 0.0f)
            wrapParagraph(paragraph, rect.width, measure, lines);
        else
            lines.push_back(paragraph);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }

    const glm::vec2 f = anchorFraction(alignment);
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    // The fraction shares out the spare height: three lines of 20 in a height of 100 at 0.5 start
    // 20 below the top. Text taller than the rectangle makes the spare negative and spills out.
    const float top = rect.y + (rect.height - blockHeight) * f.y;
    std::vector<TextLine> out;
    out.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const float w = lines[i].empty() ? 0.0f : measure(lines[i]);
        out.push_back(
            {lines[i], {rect.x + (rect.width - w) * f.x, top + lineHeight * static_cast<float>(i)}, w});
    }
    return out;
}

}  // namespace vel::ui
