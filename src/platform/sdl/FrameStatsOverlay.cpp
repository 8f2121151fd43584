// F3 shows where the frame's time goes: frames per second, the split between game logic,
// rendering and UI, and what the renderer drew. Also the smallest example of an overlay pass.
#include <SDL.h>
#include <imgui.h>

#include <cstdio>

#include "platform/sdl/OverlayPass.h"
#include "platform/sdl/WindowedBackend.h"

namespace vel {

namespace {

class FrameStatsOverlay : public OverlayPass {
  public:
    void open(WindowedContext& context) override { backend_ = &context.backend; }

    bool handleEvent(Engine&, const void* event) override {
        const SDL_Event& e = *static_cast<const SDL_Event*>(event);
        if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F3) shown_ = !shown_;
        return false;  // the game may listen to F3 too
    }

    void drawUi(Engine&, ImDrawList& list, int, int) override {
        if (!shown_ || !backend_) return;
        const FrameTimings& t = backend_->lastTimings();
        const RenderStats& s = backend_->lastRenderStats();
        average_ = average_ <= 0.0 ? t.total : average_ * 0.95 + t.total * 0.05;
        char text[256];
        std::snprintf(text, sizeof text,
                      "%.0f fps  %.2f ms\nlogic %.2f  render %.2f  ui %.2f\n%d creatures  %d meshes  %d "
                      "cameras\n%zu + %zu triangles",
                      average_ > 0.0 ? 1000.0 / average_ : 0.0, average_, t.logic, t.render, t.ui,
                      s.creatures, s.meshes, s.cameras, s.worldTriangles, s.terrainTriangles);
        const ImVec2 size = ImGui::CalcTextSize(text);
        list.AddRectFilled(ImVec2(6, 6), ImVec2(18 + size.x, 18 + size.y), IM_COL32(0, 0, 0, 150), 4.0f);
        list.AddText(ImVec2(12, 12), IM_COL32(255, 255, 255, 255), text);
    }

  private:
    WindowedBackend* backend_ = nullptr;
    bool shown_ = false;
    double average_ = 0.0;
};

}  // namespace

VEL_OVERLAY_PASS(FrameStatsOverlay, OverlayPass::kLayerDebug)

}  // namespace vel
