#pragma once
// The game's fonts (DejaVu Sans and DejaVu Sans Bold from assets/fonts) in Dear ImGui's font atlas,
// at a few sizes. Labels pick the nearest size at or above what they need and are scaled down from
// it, so text stays crisp at every window size.
//  - load() may be called by every pass that draws text: the first call adds the fonts to the
//    current ImGui context, later calls find them there.
//  - Without the font files text still shows, in ImGui's built-in font (the error says which file).
//  - The atlas is rasterised at the player's UI size times the display's pixels per window unit,
//    so text is crisp on HiDPI displays and at every UI size; setRasterScale rebuilds it when
//    either changes (call it outside an ImGui frame).
#include <string>

struct ImFont;

namespace vel::ui {

class UiFonts {
  public:
    static constexpr float kSizes[] = {16.0f, 26.0f, 42.0f, 72.0f};

    static void load(const std::string& fontsDir);
    // Rebuilds the atlas for `uiScale` (1 = as designed) on a display of `pixelsPerUnit`; does
    // nothing when neither changed.
    static void setRasterScale(float uiScale, float pixelsPerUnit);
    static float pixelsPerUnit() { return pixelsPerUnit_; }
    // The font to draw `pixels`-high text with; never nullptr once ImGui has a context.
    static ImFont* pick(float pixels, bool bold);
    // Whether a font name given by the scene asks for the bold face ("Bold", "DejaVuSans-Bold").
    static bool wantsBold(const std::string& fontName);

  private:
    static bool addFonts();
    static inline std::string dir_;
    static inline float rasterScale_ = 1.0f;
    static inline float pixelsPerUnit_ = 1.0f;
};

}  // namespace vel::ui
