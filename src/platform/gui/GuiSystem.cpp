/*
 * Keeps one frame's GUI commands in a single list that Gui appends to.
 */
#include "platform/gui/GuiSystem.h"

#include <memory>

#include "platform/Engine.h"

namespace vel {

GuiSystem& GuiSystem::of(Engine& engine) {
    if (auto* s = engine.system<GuiSystem>()) return *s;
    return engine.addSystem(std::make_unique<GuiSystem>());
}

// Returns copies, so the result outlives the next clear; objects sharing a name are not told
// apart.
std::vector<GuiDrawCommand> GuiSystem::commandsFrom(const std::string& owner) const {
    std::vector<GuiDrawCommand> out;
    for (auto& c : commands_)
        if (c.owner == owner) out.push_back(c);
    return out;
}

void GuiSystem::afterFrameStep(float) {
    commands_.clear();
}

}  // namespace vel
