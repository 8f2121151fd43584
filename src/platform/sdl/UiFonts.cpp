/*
 * Puts the text faces, regular and bold at each size in kSizes, and the icon glyphs into ImGui's
 * font atlas, and picks a face by text height. load() remembers the folder, and until then
 * setRasterScale() cannot rebuild. Faces are found again by the name in their ImFontConfig, so no
 * ImFont pointers are kept here.
 */
#include "platform/sdl/UiFonts.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/Log.h"
#include "platform/sdl/RenderThread.h"
#include "platform/sdl/UiGlyphs.h"

namespace vel::ui {

namespace {

void fontName(char* out, size_t size, bool bold, float pixels) {
    std::snprintf(out, size, "Velmora %s %d", bold ? "Bold" : "Regular", static_cast<int>(pixels));
}

ImFont* find(bool bold, float pixels) {
    char name[40];
    fontName(name, sizeof name, bold, pixels);
    for (ImFont* f : ImGui::GetIO().Fonts->Fonts)
        if (f->ConfigData && std::strcmp(f->ConfigData->Name, name) == 0) return f;
    return nullptr;
}

}  // namespace

bool UiFonts::addFonts() {
    ImGuiIO& io = ImGui::GetIO();
    bool added = false;
    for (bool bold : {false, true}) {
        const std::string path =
            (std::filesystem::path(dir_) / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf")).string();
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) {
            Log::error("UI: the font " + path + " is missing; text is drawn in the built-in font");
            continue;
        }
        for (float size : kSizes) {
            const float pixels = size * rasterScale_;
            ImFontConfig config;
            // Big sizes need no sub-pixel oversampling, and leaving it out keeps the atlas small.
            config.OversampleH = pixels < 30.0f ? 2 : 1;
            config.OversampleV = 1;
            // Named by the design size, not the rasterised one, so find() works at every scale: at
            // scale 1.5 the 26 face is 39 pixels high but still ends in "26".
            fontName(config.Name, sizeof config.Name, bold, size);
            if (io.Fonts->AddFontFromFileTTF(path.c_str(), pixels, &config)) added = true;
        }
    }
    // The icon font's pictures live in the same atlas and are rebuilt with it.
    if (UiGlyphs::addFonts(dir_, rasterScale_)) added = true;
    return added;
}

void UiFonts::load(const std::string& fontsDir) {
    if (!ImGui::GetCurrentContext() || find(false, kSizes[0]) || find(true, kSizes[0])) return;
    dir_ = fontsDir;
    ImGuiIO& io = ImGui::GetIO();
    if (io.Fonts->Fonts.empty()) io.Fonts->AddFontDefault();  // other overlays keep ImGui's own look
    // The renderer built the atlas texture already when a pass opens after the first frame.
    if (addFonts() && io.Fonts->TexID) {
        gl::onContextThread([] {
            ImGui_ImplOpenGL3_DestroyFontsTexture();
            ImGui_ImplOpenGL3_CreateFontsTexture();
        });
    }
}

void UiFonts::setRasterScale(float uiScale, float pixelsPerUnit) {
    pixelsPerUnit_ = std::max(pixelsPerUnit, 0.25f);
    // A UI scale of 1.5 at 2 pixels per unit gives 3, so the 16 face is rasterised at 48. The
    // upper limit holds the 72 face to 288.
    const float scale = std::clamp(uiScale * pixelsPerUnit_, 0.5f, 4.0f);
    if (std::abs(scale - rasterScale_) < 0.01f || !ImGui::GetCurrentContext() || dir_.empty()) return;
    rasterScale_ = scale;
    ImGuiIO& io = ImGui::GetIO();
    // Frees every ImFont, so a pointer from an earlier pick() must not be used after this. The
    // built-in font goes back first, as in load().
    io.Fonts->Clear();
    io.Fonts->AddFontDefault();
    addFonts();
    if (io.Fonts->TexID) {
        gl::onContextThread([] {
            ImGui_ImplOpenGL3_DestroyFontsTexture();
            ImGui_ImplOpenGL3_CreateFontsTexture();
        });
    }
}

// For 20-pixel text at 2 pixels per unit, 39.5 is needed; at raster scale 2 the faces are 32, 52,
// 84 and 144, so the 52 one is taken. Text larger than every face gets the biggest, and bold falls
// back to regular.
ImFont* UiFonts::pick(float pixels, bool bold) {
    // The smallest face rasterised at least as big as the text is on the display.
    const float needed = pixels * pixelsPerUnit_ - 0.5f;
    for (float size : kSizes)
        if (ImFont* f = find(bold, size); f && f->FontSize >= needed) return f;
    for (auto it = std::rbegin(kSizes); it != std::rend(kSizes); ++it)
        if (ImFont* f = find(bold, *it)) return f;
    if (bold) return pick(pixels, false);
    return ImGui::GetFont();
}

bool UiFonts::wantsBold(const std::string& fontName) {
    std::string lower(fontName);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("bold") != std::string::npos;
}

}  // namespace vel::ui
