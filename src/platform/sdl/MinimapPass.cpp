// The corner minimap in the window: while the object carrying MiniMap is active, the ground around
// its target seen from above (a shaded height map of each terrain, or the map's own camera view
// when it has a camera) and every visible MiniMapItem's icon where it stands. The target's own
// item is an arrow that shows which way it faces.
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <glm/geometric.hpp>
#include <memory>
#include <vector>

#include "platform/Engine.h"
#include "platform/minimap/MiniMap.h"
#include "platform/minimap/MiniMapItem.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/Camera.h"
#include "platform/sdl/MinimapView.h"
#include "platform/sdl/OverlayPass.h"
#include "platform/sdl/TerrainMesh.h"
#include "platform/sdl/UiDraw.h"
#include "platform/sdl/UiGlyphs.h"
#include "platform/sdl/UiTextures.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

namespace vel {

namespace {

// One terrain drawn as a picture of its ground, made once and kept while the terrain stays put.
struct GroundPicture {
    // Tests false once the terrain is gone, which is how groundOf finds pictures to drop.
    Handle<Component> terrain;
    ui::Texture texture;
    glm::vec2 origin{0.0f}, extent{0.0f};  // world x, z of its corner and its size
    // The values the picture was painted from; a difference from the terrain's current ones
    // triggers a repaint.
    std::vector<float> signature;
};

// Flattens what shapes a terrain's picture into a list of floats, so one vector comparison decides
// whether to repaint. A new input to paintGround belongs here too, or a change to it would leave
// the old picture standing.
std::vector<float> signatureOf(const TerrainCollider& t) {
    const glm::vec4 grass = terrain::grassColorOf(t);
    const glm::vec3 p = t.transform().position(), s = t.transform().lossyScale();
    return {t.size.x,
            t.size.y,
            t.size.z,
            static_cast<float>(t.resolution),
            static_cast<float>(t.seed),
            t.hillHeight,
            t.hillScale,
            static_cast<float>(t.heights.size()),
            p.x,
            p.y,
            p.z,
            s.x,
            s.y,
            s.z,
            t.center.x,
            t.center.z,
            grass.x,
            grass.y,
            grass.z};
}

// Paints the terrain from above, one height and normal sample per pixel, and records which patch
// of the world the picture covers so drawMap can place it.
void paintGround(const TerrainCollider& t, GroundPicture& g) {
    const glm::vec3 scale = t.transform().lossyScale();
    // The minimum corner in world space: the centre offset is scaled like the size is, so a size
    // of 100 at scale 2 covers 200 units.
    const glm::vec3 base = t.transform().position() + t.center * scale;
    g.origin = {base.x, base.z};
    g.extent = {t.size.x * scale.x, t.size.z * scale.z};
    const float span = t.size.y * scale.y;
    // Two pixels per height sample within fixed limits: 20 samples give 64 pixels rather than 40,
    // 100 give 200, and 200 stop at 256.
    const int n = std::clamp(t.sampleResolution() * 2, 64, 256);
    const glm::vec3 sun = glm::normalize(glm::vec3(-0.5f, 1.0f, 0.6f));
    const glm::vec4 grass = terrain::grassColorOf(t);
    std::vector<uint8_t> rgba(static_cast<size_t>(n) * n * 4);
    for (int row = 0; row < n; ++row) {
        // Row 0 is the picture's top: the terrain's far (+Z) edge.
        const float z =
            g.origin.y + g.extent.y * (1.0f - (static_cast<float>(row) + 0.5f) / static_cast<float>(n));
        // The half added to row and column samples pixel centres, so with 64 pixels the first
        // column lies 0.5/64 of the width inside the edge.
        for (int col = 0; col < n; ++col) {
            const float x =
                g.origin.x + g.extent.x * (static_cast<float>(col) + 0.5f) / static_cast<float>(n);
            const float h = t.heightAt(x, z);
            const glm::vec3 normal = t.normalAt(x, z);
            // A terrain with almost no height span counts as all lowest ground, which avoids
            // dividing by zero.
            const float fraction = span > 0.01f ? std::clamp((h - base.y) / span, 0.0f, 1.0f) : 0.0f;
            // The second argument is steepness: 0 on level ground, 1 on a vertical face.
            const glm::vec4 ground =
                terrain::groundColor(fraction, 1.0f - std::clamp(normal.y, 0.0f, 1.0f), grass);
            // Level ground gets about 0.98 and a slope squarely facing the sun 1.1; slopes turned
            // away stop at 0.4 so they keep some colour.
            const float shade = std::clamp(0.55f + 0.55f * glm::dot(normal, sun), 0.4f, 1.15f);
            uint8_t* px = &rgba[(static_cast<size_t>(row) * n + col) * 4];
            for (int i = 0; i < 3; ++i)
                px[i] = static_cast<uint8_t>(std::clamp(ground[i] * shade, 0.0f, 1.0f) * 255.0f);
            px[3] = 255;
        }
    }
    // The previous texture goes in with the new pixels, and the result takes its place in the
    // entry.
    g.texture = ui::UiTextures::upload(rgba, n, n, g.texture);
}

ImVec2 im(glm::vec2 v) {
    return {v.x, v.y};
}

// Keeps one painted picture per terrain between frames, so that a frame normally costs a few quads
// and icons rather than a full resampling of the ground.
class MinimapPass : public OverlayPass {
  public:
    void open(WindowedContext& context) override {
        textures_.setDirectory(
            (std::filesystem::path(context.engine.config().assetsDir) / "pictures").string());
    }

    // Textures must go while the graphics context still exists, so this can't wait for the
    // destructor.
    void close() override {
        for (GroundPicture& g : grounds_) ui::UiTextures::destroy(g.texture);
        grounds_.clear();
        textures_.release();
    }

    void drawUi(Engine& engine, ImDrawList& list, int width, int height) override {
        const glm::vec2 screen{static_cast<float>(width), static_cast<float>(height)};
        for (MiniMap* map : engine.enabledComponents<MiniMap>()) {
            // A hidden UI rectangle hides its map; a map without a rectangle is still drawn.
            if (const UiRect* rect = map->getComponent<UiRect>(); rect && !rect->visible()) continue;
            drawMap(engine, *map, list, screen);
        }
    }

  private:
    // Draws back to front: ground, items, the target's arrow, then the border and north mark once
    // clipping is lifted.
    void drawMap(Engine& engine, const MiniMap& map, ImDrawList& list, glm::vec2 screen) {
        const ui::MinimapView view = ui::MinimapView::of(map, screen);
        const Rect& a = view.area;
        if (a.width < 2.0f || a.height < 2.0f) return;
        const float scale = Canvas().scaleFactor(screen);
        const ImVec2 a0{a.x, a.y}, a1{a.xMax(), a.yMax()};
        const Camera* camera = map.getComponent<Camera>();
        const bool cameraDraws =
            camera && camera->isActiveAndEnabled();  // the renderer already drew its view

        // Terrains usually reach past the map, and icons near the edge overlap it; clipping cuts
        // both at the border. The matching pop below must stay on every path from here.
        list.PushClipRect(a0, a1, true);
        if (!cameraDraws) {
            list.AddRectFilled(a0, a1, IM_COL32(22, 34, 24, 235));
            for (TerrainCollider* t : engine.enabledComponents<TerrainCollider>()) {
                const GroundPicture& g = groundOf(*t);
                if (!g.texture.id) continue;
                // The picture's corners where the map shows them (it turns with a turning map).
                const glm::vec2 tl = view.toScreen({g.origin.x, 0, g.origin.y + g.extent.y});
                const glm::vec2 tr = view.toScreen({g.origin.x + g.extent.x, 0, g.origin.y + g.extent.y});
                const glm::vec2 br = view.toScreen({g.origin.x + g.extent.x, 0, g.origin.y});
                const glm::vec2 bl = view.toScreen({g.origin.x, 0, g.origin.y});
                // Texture row 0 is the far Z edge, as paintGround writes it, so v = 0 belongs to
                // the two corners at origin.y + extent.y.
                list.AddImageQuad(g.texture.imId(), im(tl), im(tr), im(br), im(bl), {0, 0}, {1, 0}, {1, 1},
                                  {0, 1});
            }
        }
        const Object* target = map.target.get();
        for (MiniMapItem* item : engine.enabledComponents<MiniMapItem>()) {
            // The target is left out here because drawTarget puts its arrow on top of the other
            // icons.
            if (!item->visible || &item->object() == target) continue;
            drawItem(list, view, *item, scale);
        }
        if (target) drawTarget(list, view, *target, target->getComponent<MiniMapItem>(), scale);
        list.PopClipRect();

        list.AddRect(a0, a1, IM_COL32(235, 225, 190, 200), 4.0f * scale, 0, std::max(1.5f, 2.5f * scale));
        // On a map that doesn't turn, north is simply up and needs no mark.
        if (map.rotateWithTarget) drawNorth(list, view, scale);
    }

    // Tries a picture file first, then a glyph, then a dot with a drawn icon, stopping at the
    // first that works.
    void drawItem(ImDrawList& list, const ui::MinimapView& view, const MiniMapItem& item, float scale) {
        const glm::vec2 p = view.toScreen(item.transform().position());
        const float size = std::max(item.size * scale, 4.0f);
        // An item whose centre is off the map is dropped, not pinned to the rim.
        if (!view.area.contains(p)) return;
        const Rect r{p.x - size * 0.5f, p.y - size * 0.5f, size, size};
        if (const ui::Texture* tex = item.icon.empty() ? nullptr : textures_.get(item.icon)) {
            list.AddImage(tex->imId(), {r.x, r.y}, {r.xMax(), r.yMax()}, {0, 0}, {1, 1},
                          ui::packColor(item.iconColor));
            return;
        }
        if (ui::UiGlyphs::draw(list, r, item.icon, item.iconColor)) return;
        // No picture: a dot in the item's colour with its icon drawn on it.
        list.AddCircleFilled(im(p), size * 0.5f, IM_COL32(0, 0, 0, 150), 20);
        list.AddCircleFilled(im(p), size * 0.42f,
                             ui::packColor(item.iconColor * glm::vec4(0.55f, 0.55f, 0.55f, 1.0f)), 20);
        const Rect inner{r.x + size * 0.2f, r.y + size * 0.2f, size * 0.6f, size * 0.6f};
        // If the icon can't be drawn either, a small bright dot marks the middle.
        if (!ui::drawIcon(list, inner, item.icon, glm::mix(item.iconColor, glm::vec4(1.0f), 0.35f)))
            list.AddCircleFilled(im(p), size * 0.2f, ui::packColor(item.iconColor), 12);
    }

    // The item may be null when the target carries no MiniMapItem; the arrow is then white and 20
    // reference pixels in size.
    void drawTarget(ImDrawList& list, const ui::MinimapView& view, const Object& target,
                    const MiniMapItem* item, float scale) {
        const glm::vec2 p = view.toScreen(target.transform().position());
        const float size = std::max((item ? item->size : 20.0f) * scale, 8.0f);
        const glm::vec4 color = item ? item->iconColor : glm::vec4(1.0f);
        // The arrow points where the target faces, as the map shows it.
        const float heading =
            (ui::MinimapView::headingOf(target.transform().forward()) - view.headingDegrees) / 57.2957795f;
        // Screen y grows downwards, hence the minus. A target facing east on a north-up map has
        // heading 90 degrees, so fwd is (1, 0) and side is (0, 1), the arrow's right hand. On a
        // turning map the difference is 0 and the arrow points up.
        const glm::vec2 fwd{std::sin(heading), -std::cos(heading)}, side{-fwd.y, fwd.x};
        const glm::vec2 tip = p + fwd * size * 0.6f, back = p - fwd * size * 0.25f;
        const glm::vec2 left = p - fwd * size * 0.45f - side * size * 0.42f,
                        right = p - fwd * size * 0.45f + side * size * 0.42f;
        list.AddCircleFilled(im(p), size * 0.62f, IM_COL32(0, 0, 0, 110), 20);
        // Two triangles share the line from tip to back. The back point lies nearer the centre
        // than the side corners, 0.25 against 0.45 of the size, which notches the tail.
        list.AddTriangleFilled(im(tip), im(right), im(back), ui::packColor(color));
        list.AddTriangleFilled(im(tip), im(back), im(left), ui::packColor(color));
    }

    // With east up (heading 90) the angle is -90 degrees and dir is (-1, 0), so the letter sits at
    // the left.
    void drawNorth(ImDrawList& list, const ui::MinimapView& view, float scale) {
        // An "N" on the rim where north lies.
        const float a = -view.headingDegrees / 57.2957795f;
        const glm::vec2 dir{std::sin(a), -std::cos(a)};
        const glm::vec2 c = view.area.center();
        // Keeps the letter inside the border: a 220 pixel square at scale 1 gives a reach of 98.
        const float reach = std::min(view.area.width, view.area.height) * 0.5f - 12.0f * scale;
        const glm::vec2 p = c + dir * reach;
        ui::TextLook look;
        look.size = 16.0f * scale;
        look.color = {1.0f, 0.95f, 0.8f, 0.9f};
        look.alignment = TextAnchor::MiddleCenter;
        look.bold = true;
        look.shadow = true;
        ui::drawText(list, {p.x - 10.0f * scale, p.y - 10.0f * scale, 20.0f * scale, 20.0f * scale}, "N",
                     look);
    }

    // Finds or paints the picture of a terrain, first clearing out those whose terrain is gone.
    // The returned reference lasts until the next call, which may move the vector's elements.
    const GroundPicture& groundOf(const TerrainCollider& t) {
        grounds_.erase(std::remove_if(grounds_.begin(), grounds_.end(),
                                      [](GroundPicture& g) {
                                          if (g.terrain) return false;
                                          // The texture is released here, before the entry that
                                          // holds its id is erased.
                                          ui::UiTextures::destroy(g.texture);
                                          return true;
                                      }),
                       grounds_.end());
        const std::vector<float> signature = signatureOf(t);
        for (GroundPicture& g : grounds_)
            if (g.terrain.get() == &t) {
                // Repainting reuses the entry, so a terrain has at most one picture.
                if (g.signature != signature) paintGround(t, g), g.signature = signature;
                return g;
            }
        GroundPicture g;
        // The handle takes a non-const pointer; the terrain itself is only read through it here.
        g.terrain = const_cast<TerrainCollider*>(&t);
        g.signature = signature;
        paintGround(t, g);
        grounds_.push_back(std::move(g));
        return grounds_.back();
    }

    ui::UiTextures textures_;
    std::vector<GroundPicture> grounds_;
};

}  // namespace

// Layer 200 puts the map over the UI and under the ads.
VEL_OVERLAY_PASS(MinimapPass, OverlayPass::kLayerMinimap)

}  // namespace vel
