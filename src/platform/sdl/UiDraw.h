#pragma once
// Drawing helpers shared by the windowed game's overlays (UI canvases, immediate GUI, minimap,
// touch controls, ad placeholders), all into an ImDrawList in window pixels:
//  - text in the game's fonts with size, colour, alignment and word wrap;
//  - pictures, tinted, whole or filled (horizontal, vertical, radial);
//  - for a picture that is missing, a tinted rounded tile with a simple icon drawn from its name
//    ("star", "lock", "pause", animals...) or its first letters, so nothing silently vanishes.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "platform/gui/Rect.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextAnchor.h"

struct ImDrawList;

namespace vel::ui {

struct Texture;

unsigned packColor(glm::vec4 color);

struct TextLook {
    float size = 14.0f;  // pixels
    glm::vec4 color{1.0f};
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
    bool bold = false;
    bool shadow = false;  // a soft dark copy underneath, for text over the 3D view
};

void drawText(ImDrawList& list, const Rect& rect, const std::string& text, const TextLook& look);

struct PictureLook {
    glm::vec4 color{1.0f};
    bool filled = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;
    float rounding = 0.0f;  // corner radius in pixels for plain rectangles and tiles
};

// `texture` may be nullptr: then `name` decides: empty draws a plain rectangle in the colour,
// anything else the placeholder tile.
void drawPicture(ImDrawList& list, const Rect& rect, const Texture* texture, const std::string& name,
                 const PictureLook& look);

// The placeholder tile alone (also the minimap's and the touch buttons' icons).
void drawPlaceholder(ImDrawList& list, const Rect& rect, const std::string& name, glm::vec4 color,
                     float alpha = 1.0f);
// Only the icon, in `color`, centred in `rect`; false (and nothing drawn) when the name has none.
bool drawIcon(ImDrawList& list, const Rect& rect, const std::string& name, glm::vec4 color);

enum class IconKind {
    None,
    Dot,
    Star,
    Lock,
    Heart,
    Coin,
    Pause,
    Restart,
    Home,
    Cross,
    Note,
    PlayerArrow,
    Left,
    Right,
    Skull,
    Paw
};
// Which icon a picture name gets, by the keywords among its words ("btn_pause", "StarFull").
IconKind iconKindOf(const std::string& pictureName);

// The first letters of a picture name for its tile: "monster" -> "MO", "big_tree" -> "BT".
std::string initialsOf(const std::string& name);

}  // namespace vel::ui
