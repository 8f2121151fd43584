#pragma once
// What the UI shows in one frame, as a flat list of drawing steps: every visible canvas in draw
// order (parents under their children, later siblings over earlier ones), then the frame's
// immediate GUI calls on top. The windowed UI pass turns the steps into ImGui drawing; tests read
// them directly, with no window.
//  - Text sizes and rounded corners scale with the canvas, as the rectangles already do.
//  - A button's picture takes its look (hovered, pressed, not interactable) from the pointers.
//  - Scroll views clip what is inside them (ClipBegin/ClipEnd around their content).
#include <string>
#include <vector>

#include "platform/gui/Rect.h"
#include "platform/sdl/UiDraw.h"
#include "platform/sdl/UiPointer.h"

namespace vel {

class Engine;

namespace ui {

class UiPointer;

struct UiStep {
    enum class Kind { Picture, Text, ClipBegin, ClipEnd };
    Kind kind = Kind::Picture;
    Rect rect;
    std::string picture;  // Picture: the picture's name (empty: a plain rectangle)
    PictureLook look;
    std::string text;  // Text
    TextLook textLook;
    std::string owner;  // the object it comes from (for tests and diagnostics)
};

// Tints a button's picture the way its look asks.
glm::vec4 tintFor(ButtonLook look, glm::vec4 color);

// The canvases' steps, then the immediate GUI's. `pointer` may be nullptr (every button Normal).
std::vector<UiStep> collectUiFrame(Engine& engine, glm::vec2 screenSize, const UiPointer* pointer);

}  // namespace ui
}  // namespace vel
