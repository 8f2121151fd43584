// Index: colours and text first, then pictures and fills, then the placeholder tiles and their
// procedural icons (one small function per icon, picked by keywords in the picture's name).
#include "platform/sdl/UiDraw.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <glm/geometric.hpp>
#include <initializer_list>
#include <vector>

#include "platform/sdl/UiFill.h"
#include "platform/sdl/UiFonts.h"
#include "platform/sdl/UiGlyphs.h"
#include "platform/sdl/UiTextLayout.h"
#include "platform/sdl/UiTextures.h"

namespace vel::ui {

namespace {

constexpr float kPi = 3.14159265f;

ImVec2 im(glm::vec2 v) {
    return {v.x, v.y};
}

glm::vec4 lighter(glm::vec4 c, float towardsWhite) {
    return {glm::mix(glm::vec3(c), glm::vec3(1.0f), towardsWhite), c.w};
}

// The words of a picture name: "btn_pause", "PauseButton" and "icon-pause 2" all hold "pause".
std::vector<std::string> wordsOf(const std::string& name) {
    std::vector<std::string> words;
    std::string word;
    for (size_t i = 0; i < name.size(); ++i) {
        // The character tests are undefined for negative values, which a plain char can hold for
        // non-ASCII bytes, hence the cast.
        const unsigned char ch = static_cast<unsigned char>(name[i]);
        const bool camelBreak =
            std::isupper(ch) && i > 0 && std::islower(static_cast<unsigned char>(name[i - 1]));
        // A non-letter or a capital after a lowercase letter closes the current word. The capital
        // itself is then added to the new word, while digits and punctuation are dropped. A run of
        // capitals such as "HUD" stays one word, "hud".
        if (!std::isalpha(ch) || camelBreak) {
            if (!word.empty()) words.push_back(word);
            word.clear();
        }
        if (std::isalpha(ch)) word.push_back(static_cast<char>(std::tolower(ch)));
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// A word matches a keyword itself or with a short ending ("stars", "locked"), not as the start of
// a longer word ("background" is no "back").
bool hasAny(const std::vector<std::string>& words, std::initializer_list<const char*> keywords) {
    // rfind with position 0 is a plain prefix test, and it guards the subtraction, since a word
    // that starts with k is at least as long. "locked" is "lock" plus 2 letters and matches;
    // "background" is "back" plus 6 and does not.
    for (const std::string& w : words)
        for (std::string k : keywords)
            if (w.rfind(k, 0) == 0 && w.size() - k.size() <= 3) return true;
    return false;
}

// Writes a plain triangle list into the draw list. Without a texture, each vertex points at the
// white pixel of the font atlas, so the colour comes out flat; this relies on the font atlas being
// the list's current texture.
void fillTrianglesWith(ImDrawList& list, const std::vector<FillVertex>& t, const Texture* texture,
                       ImU32 color) {
    if (t.empty()) return;
    const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
    if (texture) list.PushTextureID(texture->imId());
    // PrimVtx adds one index and one vertex per call, so both reservations equal the vertex count:
    // two triangles reserve 6 and 6. Reserving more than is written would leave garbage in the
    // buffers.
    list.PrimReserve(static_cast<int>(t.size()), static_cast<int>(t.size()));
    for (const FillVertex& v : t) list.PrimVtx(im(v.position), texture ? im(v.uv) : white, color);
    if (texture) list.PopTextureID();
}

// ---- icons: each draws into the square of side s around c ----

void starIcon(ImDrawList& l, ImVec2 c, float s, ImU32 col) {
    const float outer = s * 0.5f, inner = outer * 0.42f;
    ImVec2 tips[5], notches[5];
    for (int i = 0; i < 5; ++i) {
        // With y downward, -90 degrees points straight up, so the first tip is at the top. Tips
        // are 72 degrees apart and each notch lies 36 degrees after its tip.
        const float a = -kPi / 2 + i * 2 * kPi / 5, b = a + kPi / 5;
        // An upright star reaches 0.5 s above its centre but about 0.405 s below it. Moving it
        // down by 0.04 s balances this to roughly 0.46 s and 0.445 s.
        tips[i] = {c.x + std::cos(a) * outer, c.y + std::sin(a) * outer + s * 0.04f};
        notches[i] = {c.x + std::cos(b) * inner, c.y + std::sin(b) * inner + s * 0.04f};
    }
    // The star as a whole is concave and this call fills convex shapes, so the inner pentagon and
    // the five points are drawn separately.
    l.AddConvexPolyFilled(notches, 5, col);
    // The points on either side of tip i are notches i - 1 and i. Adding 4 before the modulo
    // avoids a negative index: tip 0 uses notches 4 and 0.
    for (int i = 0; i < 5; ++i) l.AddTriangleFilled(notches[(i + 4) % 5], tips[i], notches[i], col);
}

void lockIcon(ImDrawList& l, ImVec2 c, float s, ImU32 col) {
    const float w = s * 0.62f, h = s * 0.46f;
    l.AddRectFilled({c.x - w / 2, c.y - h * 0.1f}, {c.x + w / 2, c.y + h * 0.9f}, col, s * 0.06f);
    // With y downward, the angles from pi to 2 pi trace the upper half circle, so the shackle
    // stands on the body's top edge.
    l.PathArcTo({c.x, c.y - h * 0.1f}, s * 0.2f, kPi, 2 * kPi, 16);
    l.PathStroke(col, 0, s * 0.09f);
    l.AddCircleFilled({c.x, c.y + h * 0.35f}, s * 0.06f, IM_COL32(0, 0, 0, 140));
}

void heartIcon(ImDrawList& l, ImVec2 c, float s, ImU32 col) {
    const float r = s * 0.22f;
    l.AddCircleFilled({c.x - r * 0.95f, c.y - r * 0.5f}, r, col);
    l.AddCircleFilled({c.x + r * 0.95f, c.y - r * 0.5f}, r, col);
    // The circles reach 0.95 r + r = 1.95 r to each side, and the triangle's upper edge has that
    // same half width so that the outline joins up.
    l.AddTriangleFilled({c.x - r * 1.95f, c.y - r * 0.25f}, {c.x + r * 1.95f, c.y - r * 0.25f},
                        {c.x, c.y + s * 0.42f}, col);
}

void coinIcon(ImDrawList& l, ImVec2 c, float s, ImU32 col) {
    l.AddCircleFilled(c, s * 0.45f, col);
    // A segment count of 0 lets ImGui choose one to suit the radius.
    l.AddCircle(c, s * 0.32f, IM_COL32(0, 0, 0, 90), 0, s * 0.06f);
}

void pauseIcon(ImDrawList& l, ImVec2 c, float s, ImU32 col) {
    // gap is measured from the centre to each bar, so the bars stand 0.24 s apart and the whole
    // icon is 0.6 s wide.
    const float w = s * 0.18f, h = s * 0.7f, gap = s * 0.12f;
    l.AddRectFilled({c.x - gap - w, c.y - h / 2}, {c.x - gap, c.y + h / 2}, col, w * 0.2f);
    l.AddRectFilled({c.x + gap, c.y - h / 2}, {c.x + gap + w, c.y + h / 2}, col, w * 0.2f);
}

// direction multiplies the horizontal offsets alone, which mirrors the same triangle about the
// centre.
void arrowIcon(ImDrawList& l, ImVec2 c, float s, ImU32 col, float direction) {  // 1 right, -1 left
    const float h = s * 0.38f;
    l.AddTriangleFilled({c.x - h * 0.8f * direction, c.y - h}, {c.x + h * direction, c.y},
                        {c.x - h * 0.8f * direction, c.y + h}, col);
}

void upArrowIcon(ImDrawList& l, ImVec2 c, float s, ImU32 col) {
    const float h = s * 0.45f;
    const ImVec2 tip{c.x, c.y - h}, left{c.x - h * 0.75f, c.y + h}, notch{c.x, c.y + h * 0.45f},
        right{c.x + h * 0.75f, c.y + h};
    // The shape is notched at the bottom and so not convex. Splitting it along the line from tip
    // to notch gives two plain triangles.
    l.AddTriangleFilled(tip, notch, left, col);
    l.AddTriangleFilled(tip, right, notch, col);
}

void homeIcon(ImDrawList& l, ImVec2 c, float s, ImU32 col) {
    l.AddTriangleFilled({c.x - s * 0.45f, c.y - s * 0.02f}, {c.x, c.y - s * 0.42f},
                        {c.x + s * 0.45f, c.y - s * 0.02f}, col);
    // The walls start 0.02 s above the roof's lower edge, so no gap can show between them.
    l.AddRectFilled({c.x - s * 0.3f, c.y - s * 0.04f}, {c.x + s * 0.3f, c.y + s * 0.4f}, col);
    l.AddRectFilled({c.x - s * 0.08f, c.y + s * 0.14f}, {c.x + s * 0.08f, c.y + s * 0.4f},
                    IM_COL32(0, 0, 0, 120));
}

void restartIcon(ImDrawList& l, ImVec2 c, float s, ImU32 col) {
    const float r = s * 0.3f;
    // The arc runs from -63 to 243 degrees, a sweep of 306, leaving a 54 degree opening centred on
    // the top.
    l.PathArcTo(c, r, -kPi * 0.35f, kPi * 1.35f, 24);
    l.PathStroke(col, 0, s * 0.1f);
    // This is the arc's first point, at the upper right side of the opening, where the arrowhead
    // is placed.
    const ImVec2 end{c.x + std::cos(-kPi * 0.35f) * r, c.y + std::sin(-kPi * 0.35f) * r};
    l.AddTriangleFilled({end.x - s * 0.16f, end.y - s * 0.1f}, {end.x + s * 0.12f, end.y - s * 0.16f},
                        {end.x + s * 0.04f, end.y + s * 0.14f}, col);
}

void crossIcon(ImDrawList& l, ImVec2 c, float s, ImU32 col) {
    const float h = s * 0.3f;
    l.AddLine({c.x - h, c.y - h}, {c.x + h, c.y + h}, col, s * 0.12f);
    l.AddLine({c.x - h, c.y + h}, {c.x + h, c.y - h}, col, s * 0.12f);
}

void noteIcon(ImDrawList& l, ImVec2 c, float s, ImU32 col) {
    const ImVec2 head{c.x - s * 0.12f, c.y + s * 0.25f};
    l.AddCircleFilled(head, s * 0.15f, col);
    // The stem stands 0.13 s right of the head's centre, just inside its 0.15 s radius, so the two
    // touch.
    l.AddLine({head.x + s * 0.13f, head.y}, {head.x + s * 0.13f, c.y - s * 0.4f}, col, s * 0.07f);
    l.AddTriangleFilled({head.x + s * 0.13f, c.y - s * 0.4f}, {head.x + s * 0.4f, c.y - s * 0.22f},
                        {head.x + s * 0.13f, c.y - s * 0.15f}, col);
}

void skullIcon(ImDrawList& l, ImVec2 c, float s, ImU32 col) {
    l.AddCircleFilled({c.x, c.y - s * 0.08f}, s * 0.36f, col);
    l.AddRectFilled({c.x - s * 0.2f, c.y + s * 0.12f}, {c.x + s * 0.2f, c.y + s * 0.4f}, col, s * 0.05f);
    // Eyes and nose are painted after the skull in translucent black, so they darken whatever
    // colour it was given.
    const ImU32 dark = IM_COL32(0, 0, 0, 170);
    l.AddCircleFilled({c.x - s * 0.14f, c.y - s * 0.08f}, s * 0.09f, dark);
    l.AddCircleFilled({c.x + s * 0.14f, c.y - s * 0.08f}, s * 0.09f, dark);
    l.AddTriangleFilled({c.x, c.y + s * 0.03f}, {c.x - s * 0.05f, c.y + s * 0.13f},
                        {c.x + s * 0.05f, c.y + s * 0.13f}, dark);
}

void pawIcon(ImDrawList& l, ImVec2 c, float s, ImU32 col) {
    l.AddCircleFilled({c.x, c.y + s * 0.14f}, s * 0.22f, col);
    l.AddCircleFilled({c.x - s * 0.18f, c.y + s * 0.24f}, s * 0.13f, col);
    l.AddCircleFilled({c.x + s * 0.18f, c.y + s * 0.24f}, s * 0.13f, col);
    // Toe centres are fractions of s from the icon's centre, mirrored left and right.
    const ImVec2 toes[4] = {{-0.33f, -0.06f}, {-0.12f, -0.28f}, {0.12f, -0.28f}, {0.33f, -0.06f}};
    for (ImVec2 t : toes) l.AddCircleFilled({c.x + t.x * s, c.y + t.y * s}, s * 0.1f, col);
}

}  // namespace

// Clamping comes before scaling so that a value outside 0 to 1 cannot spill into a neighbouring
// channel. Rounding goes to the nearest step: 0.5 gives 127.5 and packs as 128.
unsigned packColor(glm::vec4 c) {
    auto byte = [](float v) {
        return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return IM_COL32(byte(c.x), byte(c.y), byte(c.z), byte(c.w));
}

// Draws nothing for empty text, a fully transparent colour or when no font is available. Line
// breaks and positions come from layoutText, which is handed the font's own width measurement.
void drawText(ImDrawList& list, const Rect& rect, const std::string& text, const TextLook& look) {
    if (text.empty() || look.color.w <= 0.0f) return;
    ImFont* font = UiFonts::pick(look.size, look.bold);
    if (!font) return;
    const float size = std::max(look.size, 1.0f);
    const float lineHeight = size * 1.15f;
    auto measure = [&](const std::string& s) {
        // FLT_MAX and a wrap width of 0 switch off ImGui's own limits, so this is the width of the
        // unbroken string.
        return font->CalcTextSizeA(size, FLT_MAX, 0.0f, s.c_str(), s.c_str() + s.size()).x;
    };
    const auto lines = layoutText(text, rect, look.alignment, look.wordWrap, lineHeight, measure);
    const ImU32 col = packColor(look.color);
    // The shadow's alpha follows the text's, so fading text takes its shadow with it.
    const ImU32 shadow = packColor({0.0f, 0.0f, 0.0f, look.color.w * 0.55f});
    const float offset = std::max(1.0f, size * 0.06f);
    for (const TextLine& line : lines) {
        if (line.text.empty()) continue;
        // Half of the extra line height goes above the text: at size 20 the line is 23 high and
        // the text moves down 1.5. Rounding to whole pixels keeps the glyphs crisp.
        const ImVec2 at{std::round(line.position.x),
                        std::round(line.position.y + (lineHeight - size) * 0.5f)};
        const char* b = line.text.c_str();
        const char* e = b + line.text.size();
        // The shadow goes first so that the text covers it.
        if (look.shadow) list.AddText(font, size, {at.x + offset, at.y + offset}, shadow, b, e);
        list.AddText(font, size, at, col, b, e);
    }
}

// A picture from the icon font; filled ones show the empty part faint and the filled part in full.
void drawGlyphPicture(ImDrawList& list, const Rect& rect, const std::string& name, const PictureLook& look) {
    if (!look.filled) {
        UiGlyphs::draw(list, rect, name, look.color);
        return;
    }
    const float amount = Image::clampFill(look.fillAmount);
    // The whole glyph is laid down faintly first; the full-strength copy below uses the same
    // rectangle, so the two line up exactly.
    UiGlyphs::draw(list, rect, name, look.color * glm::vec4(1, 1, 1, 0.3f));
    if (amount <= 0.0f) return;
    const bool vertical = look.fillMethod == FillMethod::Vertical;
    // A vertical fill rises from the bottom: with yMax at 140, height 40 and amount 0.25 the clip
    // starts at 130.
    const ImVec2 c0 = vertical ? ImVec2(rect.x, rect.yMax() - rect.height * amount) : ImVec2(rect.x, rect.y);
    const ImVec2 c1 =
        vertical ? ImVec2(rect.xMax(), rect.yMax()) : ImVec2(rect.x + rect.width * amount, rect.yMax());
    // Passing true intersects with the clip already in force, so the fill cannot draw outside an
    // enclosing clipped area.
    list.PushClipRect(c0, c1, true);
    UiGlyphs::draw(list, rect, name, look.color);
    list.PopClipRect();
}

// Picks the first source that fits: a texture, or a plain fill when there is no name either; then
// a glyph known to the icon font; then the placeholder tile. The name therefore matters only when
// no texture was supplied.
void drawPicture(ImDrawList& list, const Rect& rect, const Texture* texture, const std::string& name,
                 const PictureLook& look) {
    if (rect.width <= 0.0f || rect.height <= 0.0f || look.color.w <= 0.0f) return;
    const ImU32 col = packColor(look.color);
    const ImVec2 p0{rect.x, rect.y}, p1{rect.xMax(), rect.yMax()};
    if (texture || name.empty()) {
        if (look.filled) {
            // A null texture is fine here and gives a fill of solid colour.
            fillTrianglesWith(list, fillTriangles(rect, look.fillMethod, look.fillAmount), texture, col);
        } else if (texture) {
            if (look.rounding > 0.0f)
                list.AddImageRounded(texture->imId(), p0, p1, {0, 0}, {1, 1}, col, look.rounding);
            else
                list.AddImage(texture->imId(), p0, p1, {0, 0}, {1, 1}, col);
        } else {
            list.AddRectFilled(p0, p1, col, look.rounding);
        }
        return;
    }
    if (UiGlyphs::has(name)) {
        drawGlyphPicture(list, rect, name, look);
        return;
    }
    if (!look.filled) {
        drawPlaceholder(list, rect, name, look.color);
        return;
    }
    // A filled picture that is missing: the empty part faint, the filled part in full.
    const float amount = Image::clampFill(look.fillAmount);
    drawPlaceholder(list, rect, name, look.color, 0.3f);
    if (amount <= 0.0f) return;
    // A wedge cannot be cut out with a clip rectangle, so a translucent, slightly lighter wedge is
    // laid over the faint tile instead.
    if (look.fillMethod == FillMethod::Radial360) {
        fillTrianglesWith(list, fillTriangles(rect, look.fillMethod, amount), nullptr,
                          packColor(lighter(look.color, 0.2f) * glm::vec4(1, 1, 1, 0.6f)));
        return;
    }
    const bool horizontal = look.fillMethod == FillMethod::Horizontal;
    const ImVec2 c0 = horizontal ? p0 : ImVec2(rect.x, rect.yMax() - rect.height * amount);
    const ImVec2 c1 = horizontal ? ImVec2(rect.x + rect.width * amount, rect.yMax()) : p1;
    // The tile is drawn a second time at full strength, with the clip letting through just the
    // filled part.
    list.PushClipRect(c0, c1, true);
    drawPlaceholder(list, rect, name, look.color);
    list.PopClipRect();
}

// Draws a rounded tile in darker shades of the colour with a lighter icon on top, or initials when
// no icon suits the name. alpha scales back, edge and ink together, which is how a faint version
// is made.
void drawPlaceholder(ImDrawList& list, const Rect& rect, const std::string& name, glm::vec4 color,
                     float alpha) {
    const float side = std::min(rect.width, rect.height);
    if (side <= 0.0f) return;
    const glm::vec4 back{glm::vec3(color) * 0.45f, color.w * 0.85f * alpha};
    const glm::vec4 edge{glm::vec3(color) * 0.7f, color.w * alpha};
    const float rounding = side * 0.18f;
    list.AddRectFilled({rect.x, rect.y}, {rect.xMax(), rect.yMax()}, packColor(back), rounding);
    list.AddRect({rect.x, rect.y}, {rect.xMax(), rect.yMax()}, packColor(edge), rounding, 0,
                 std::max(1.0f, side * 0.03f));
    const glm::vec4 ink = lighter(color, 0.3f) * glm::vec4(1, 1, 1, alpha);
    // The inset is 12% of the shorter side on each edge: a 100 by 50 tile has side 50, an inset of
    // 6 and an inner area of 88 by 38.
    const Rect inner{rect.x + side * 0.12f, rect.y + side * 0.12f, rect.width - side * 0.24f,
                     rect.height - side * 0.24f};
    if (drawIcon(list, inner, name, ink)) return;
    TextLook look;
    look.size = side * 0.42f;
    look.color = ink;
    look.alignment = TextAnchor::MiddleCenter;
    look.bold = true;
    drawText(list, rect, initialsOf(name), look);
}

// The first matching group wins, whatever the order of words in the name. "play_again" becomes
// Restart because "again" is tested before "play", and "PauseMenu" becomes Pause because that test
// precedes "menu".
IconKind iconKindOf(const std::string& pictureName) {
    const std::vector<std::string> name = wordsOf(pictureName);
    // Order matters where one keyword starts another ("player" before "play").
    if (hasAny(name, {"dot", "circle", "page", "indicator", "bullet"})) return IconKind::Dot;
    if (hasAny(name, {"star"})) return IconKind::Star;
    if (hasAny(name, {"lock"})) return IconKind::Lock;
    if (hasAny(name, {"heart", "health", "life"})) return IconKind::Heart;
    if (hasAny(name, {"coin", "cash", "gold", "score", "money"})) return IconKind::Coin;
    if (hasAny(name, {"pause"})) return IconKind::Pause;
    if (hasAny(name, {"restart", "retry", "again", "replay", "reload"})) return IconKind::Restart;
    if (hasAny(name, {"home", "menu"})) return IconKind::Home;
    if (hasAny(name, {"close", "cross", "exit", "cancel"})) return IconKind::Cross;
    if (hasAny(name, {"music", "sound", "audio", "note"})) return IconKind::Note;
    if (hasAny(name, {"player", "you", "arrow"})) return IconKind::PlayerArrow;
    if (hasAny(name, {"back", "prev", "left"})) return IconKind::Left;
    if (hasAny(name, {"play", "next", "right", "forward"})) return IconKind::Right;
    if (hasAny(name, {"monster", "enemy", "skull", "boss"})) return IconKind::Skull;
    if (hasAny(name, {"paw",   "animal",   "prey",  "bear",    "boar",    "deer",   "rabbit",
                      "wolf",  "tiger",    "fox",   "eagle",   "lion",    "cat",    "dog",
                      "horse", "elephant", "rhino", "leopard", "cheetah", "panther"}))
        return IconKind::Paw;
    return IconKind::None;
}

// Returns false when nothing was drawn, either for an unknown name or an empty rectangle, which
// tells drawPlaceholder to fall back to initials. The icon is centred and sized by the shorter
// side, so it is not stretched.
bool drawIcon(ImDrawList& list, const Rect& rect, const std::string& name, glm::vec4 color) {
    const float s = std::min(rect.width, rect.height);
    const ImVec2 c{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
    const ImU32 col = packColor(color);
    if (s <= 0.0f) return false;
    switch (iconKindOf(name)) {
        case IconKind::None:
            return false;
        case IconKind::Dot:
            list.AddCircleFilled(c, s * 0.4f, col, 24);
            break;
        case IconKind::Star:
            starIcon(list, c, s, col);
            break;
        case IconKind::Lock:
            lockIcon(list, c, s, col);
            break;
        case IconKind::Heart:
            heartIcon(list, c, s, col);
            break;
        case IconKind::Coin:
            coinIcon(list, c, s, col);
            break;
        case IconKind::Pause:
            pauseIcon(list, c, s, col);
            break;
        case IconKind::Restart:
            restartIcon(list, c, s, col);
            break;
        case IconKind::Home:
            homeIcon(list, c, s, col);
            break;
        case IconKind::Cross:
            crossIcon(list, c, s, col);
            break;
        case IconKind::Note:
            noteIcon(list, c, s, col);
            break;
        case IconKind::PlayerArrow:
            upArrowIcon(list, c, s, col);
            break;
        case IconKind::Left:
            arrowIcon(list, c, s, col, -1.0f);
            break;
        case IconKind::Right:
            arrowIcon(list, c, s, col, 1.0f);
            break;
        case IconKind::Skull:
            skullIcon(list, c, s, col);
            break;
        case IconKind::Paw:
            pawIcon(list, c, s, col);
            break;
    }
    return true;
}

// Takes up to two characters from word starts and capitals: "btn_pause" gives "BP" and "HealthBar"
// gives "HB". Any character that is not a letter or digit separates words.
std::string initialsOf(const std::string& name) {
    std::string out;
    bool wordStart = true;
    for (unsigned char ch : name) {
        if (!std::isalnum(ch)) {
            wordStart = true;
            continue;
        }
        // Capitals count even inside a run, so "HUD" gives "HU".
        if (wordStart || std::isupper(ch)) {
            if (out.size() < 2) out.push_back(static_cast<char>(std::toupper(ch)));
        }
        wordStart = false;
    }
    if (out.size() == 1) {
        // One word: its first two letters.
        for (size_t i = 0, seen = 0; i < name.size(); ++i)
            if (std::isalnum(static_cast<unsigned char>(name[i])) && ++seen == 2) {
                // seen counts letters and digits, so the second one is appended: "pause" goes from
                // "P" to "PA". A name with a single such character keeps its one initial.
                out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(name[i]))));
                break;
            }
    }
    // A name without letters or digits still needs something to show on its tile.
    return out.empty() ? "?" : out;
}

}  // namespace vel::ui
