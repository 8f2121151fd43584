#pragma once
// Collects the immediate-mode GUI draw calls of one frame. The list is cleared just before the
// GUI pass (the last system hook of the frame), so after a frame it holds exactly that frame's
// calls, in call order: tests read it, and the windowed backend draws it over the 3D view and UI.
#include <string>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/gui/GuiStyle.h"
#include "platform/gui/Rect.h"

namespace vel {

class Engine;

enum class GuiDrawKind { Texture, Rect, Label };

struct GuiDrawCommand {
    GuiDrawKind kind = GuiDrawKind::Rect;
    Rect rect;              // pixels, origin top left
    glm::vec4 color{1.0f};  // texture tint or rectangle colour
    std::string texture;    // Texture: picture name (empty: nothing to draw, the call is still listed)
    std::string text;       // Label
    GuiStyle style;         // Label
    std::string owner;      // name of the object whose component drew it (empty if drawn without one)
};

class GuiSystem : public EngineSystem {
  public:
    // The engine's GUI system, added on first use.
    static GuiSystem& of(Engine& engine);

    void add(GuiDrawCommand command) { commands_.push_back(std::move(command)); }
    const std::vector<GuiDrawCommand>& commands() const { return commands_; }
    // The calls drawn by components on the object named `owner`.
    std::vector<GuiDrawCommand> commandsFrom(const std::string& owner) const;
    void clear() { commands_.clear(); }

    void afterFrameStep(float deltaTime) override;

  private:
    std::vector<GuiDrawCommand> commands_;
};

}  // namespace vel
