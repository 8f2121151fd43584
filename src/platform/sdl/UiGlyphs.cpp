#include "platform/sdl/UiGlyphs.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <glm/vec3.hpp>
#include <map>

#include "platform/Log.h"
#include "platform/gui/Rect.h"

namespace vel::ui {

namespace {

enum class Style {
    Glyph,  // the glyph alone, in the image's colour
    Badge,  // a rounded panel in the image's colour, the glyph in light ink on it
    Coin,   // a gold disc with the currency sign cut into it
    Card,   // a dark see-through card with the glyph in the image's colour (help pictures)
    Bar,    // no glyph: a rounded bar in its own colour (the health panels' frames and fills)
};

struct Glyph {
    ImWchar codepoint;
    Style style = Style::Glyph;
    float scale = 1.0f;                       // of the rect's shorter side
    glm::vec4 paint{1.0f, 1.0f, 1.0f, 1.0f};  // a bar's own colour, tinted by the image's
};

// Fork Awesome code points, by the picture names the scenes and templates use.
const std::map<std::string, Glyph>& table() {
    static const std::map<std::string, Glyph> glyphs{
        {"coin", {0xf155, Style::Coin, 0.95f}},       // usd on a disc
        {"chest", {0xf06b, Style::Glyph, 0.9f}},      // gift: the calendar's big prize
        {"sound-on", {0xf028, Style::Glyph, 0.8f}},   // volume-up
        {"sound-off", {0xf026, Style::Glyph, 0.8f}},  // volume-off
        {"star", {0xf005, Style::Glyph, 0.95f}},
        {"dot", {0xf111, Style::Glyph, 0.8f}},  // circle
        {"lock", {0xf023, Style::Badge, 0.5f}},
        {"monster", {0xf05b, Style::Glyph, 0.9f}},  // crosshairs: every hostile creature
        {"player", {0xf124, Style::Glyph, 0.85f}},  // location-arrow
        {"heart", {0xf004, Style::Glyph, 0.9f}},
        {"pause", {0xf04c, Style::Glyph, 0.8f}},
        {"home", {0xf015, Style::Glyph, 0.85f}},
        {"trophy", {0xf091, Style::Glyph, 0.9f}},
        {"paw", {0xf1b0, Style::Glyph, 0.9f}},
        {"tip-keys", {0xf11c, Style::Card, 0.55f}},
        {"bar-frame", {0, Style::Bar, 1.0f, {0.05f, 0.07f, 0.06f, 0.6f}}},
        {"bar-health", {0, Style::Bar, 1.0f, {0.85f, 0.18f, 0.16f, 1.0f}}},
        {"bar-mana", {0, Style::Bar, 1.0f, {0.25f, 0.5f, 0.95f, 1.0f}}},
        {"bar-exp",
         {0, Style::Bar, 1.0f, {1.0f, 0.8f, 0.25f, 1.0f}}},  // keyboard-o: the help picture of the controls
    };
    return glyphs;
}

constexpr ImWchar kCircle = 0xf111;

void fontName(char* out, size_t size, float pixels) {
    std::snprintf(out, size, "Velmora Icons %d", static_cast<int>(pixels));
}

ImFont* find(float pixels) {
    char name[40];
    fontName(name, sizeof name, pixels);
    for (ImFont* f : ImGui::GetIO().Fonts->Fonts)
        if (f->ConfigData && std::strcmp(f->ConfigData->Name, name) == 0) return f;
    return nullptr;
}

ImU32 pack(glm::vec4 c) {
    auto b = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(b(c.x), b(c.y), b(c.z), b(c.w));
}

// One glyph centred on `centre`, `size` pixels high.
void centred(ImDrawList& list, ImFont* font, float size, ImVec2 centre, ImWchar cp, ImU32 col) {
    const ImFontGlyph* g = font->FindGlyph(cp);
    if (!g) return;
    const float k = size / font->FontSize;
    const ImVec2 at{centre.x - (g->X0 + g->X1) * 0.5f * k, centre.y - (g->Y0 + g->Y1) * 0.5f * k};
    // Icon code points sit in the private-use area of the basic plane: three bytes of UTF-8.
    const char text[4] = {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                          static_cast<char>(0x80 | (cp & 0x3F)), 0};
    list.AddText(font, size, {std::round(at.x), std::round(at.y)}, col, text);
}

}  // namespace

bool UiGlyphs::addFonts(const std::string& fontsDir, float rasterScale) {
    const std::string path = (std::filesystem::path(fontsDir) / "ForkAwesome.ttf").string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::error("UI: the icon font " + path + " is missing; its pictures are drawn as tiles");
        return false;
    }
    // Only the glyphs the game draws, so the atlas stays small at the big sizes.
    static std::vector<ImWchar> ranges;
    if (ranges.empty()) {
        for (const auto& [name, g] : table())
            if (g.codepoint) ranges.insert(ranges.end(), {g.codepoint, g.codepoint});
        ranges.insert(ranges.end(), {kCircle, kCircle, 0});
    }
    ImGuiIO& io = ImGui::GetIO();
    bool added = false;
    for (float size : kSizes) {
        ImFontConfig config;
        config.OversampleH = 1;
        config.OversampleV = 1;
        config.PixelSnapH = true;
        fontName(config.Name, sizeof config.Name, size);
        if (io.Fonts->AddFontFromFileTTF(path.c_str(), size * rasterScale, &config, ranges.data()))
            added = true;
    }
    return added;
}

bool UiGlyphs::has(const std::string& picture) {
    return table().count(picture) != 0;
}

ImFont* UiGlyphs::pick(float pixels) {
    for (float size : kSizes)
        if (size >= pixels - 0.5f)
            if (ImFont* f = find(size)) return f;
    for (auto it = std::rbegin(kSizes); it != std::rend(kSizes); ++it)
        if (ImFont* f = find(*it)) return f;
    return nullptr;
}

bool UiGlyphs::draw(ImDrawList& list, const Rect& rect, const std::string& picture, glm::vec4 color) {
    const auto it = table().find(picture);
    if (it == table().end() || rect.width <= 0.0f || rect.height <= 0.0f) return false;
    const Glyph& g = it->second;
    const float side = std::min(rect.width, rect.height);
    if (g.style == Style::Bar) {
        list.AddRectFilled({rect.x, rect.y}, {rect.xMax(), rect.yMax()}, pack(g.paint * color), side * 0.3f);
        return true;
    }
    const float size = side * g.scale;
    ImFont* font = pick(size);
    if (!font) return false;
    const ImVec2 centre{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
    switch (g.style) {
        case Style::Glyph:
            centred(list, font, size, centre, g.codepoint, pack(color));
            break;
        case Style::Badge: {
            const float rounding = side * 0.2f;
            list.AddRectFilled({rect.x, rect.y}, {rect.xMax(), rect.yMax()}, pack(color), rounding);
            const glm::vec4 rim{glm::vec3(color) * 0.6f, color.w};
            list.AddRect({rect.x, rect.y}, {rect.xMax(), rect.yMax()}, pack(rim), rounding, 0,
                         std::max(1.0f, side * 0.04f));
            centred(list, font, size, centre, g.codepoint, pack({0.96f, 0.93f, 0.85f, color.w}));
            break;
        }
        case Style::Bar:
            break;
        case Style::Card: {
            const float rounding = side * 0.08f;
            list.AddRectFilled({rect.x, rect.y}, {rect.xMax(), rect.yMax()},
                               pack({0.05f, 0.08f, 0.06f, 0.45f * color.w}), rounding);
            centred(list, font, size, centre, g.codepoint, pack(color * glm::vec4(1, 1, 1, 0.85f)));
            break;
        }
        case Style::Coin: {
            // Gold whatever the tint, dimmed with it; the sign in a darker gold.
            const glm::vec4 gold = glm::vec4(1.0f, 0.8f, 0.22f, 1.0f) * color;
            list.AddCircleFilled(centre, side * 0.47f, pack({glm::vec3(gold) * 0.72f, gold.w}), 32);
            list.AddCircleFilled(centre, side * 0.40f, pack(gold), 32);
            centred(list, font, size * 0.55f, centre, g.codepoint, pack({glm::vec3(gold) * 0.6f, gold.w}));
            break;
        }
    }
    return true;
}

}  // namespace vel::ui
