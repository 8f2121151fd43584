#pragma once
// The interface's small pictures (coins, stars, locks, the sound switch, page dots...) drawn as
// glyphs of the Fork Awesome icon font from assets/fonts, through the UI's font atlas, in the
// image's colour. A picture name with a glyph needs no file in assets/pictures.
//  - UiFonts puts the icon font into the atlas at a few sizes with its own fonts (addFonts).
//  - A few pictures are badges: a rounded panel in the image's colour with the glyph on it (the
//    locked level button), or layered glyphs (the coin).
#include <glm/vec4.hpp>
#include <string>

struct ImDrawList;
struct ImFont;

namespace vel {
struct Rect;
}

namespace vel::ui {

class UiGlyphs {
  public:
    static constexpr float kSizes[] = {32.0f, 64.0f, 128.0f};

    // Adds the icon font to the current atlas, rasterised `rasterScale` times its sizes; false
    // (with the error logged) when the font file is missing.
    static bool addFonts(const std::string& fontsDir, float rasterScale);
    // Whether `picture` is drawn from the icon font.
    static bool has(const std::string& picture);
    // Draws `picture` fitted into `rect`; false (nothing drawn) when it has no glyph.
    static bool draw(ImDrawList& list, const Rect& rect, const std::string& picture, glm::vec4 color);

  private:
    static ImFont* pick(float pixels);
};

}  // namespace vel::ui
