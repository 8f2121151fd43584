/*
 * Keeps the window state that the game asks for and the backend reports. Game requests raise the
 * revision, while a size reported through setWindowSize leaves it alone, so a report is not
 * mistaken for a new request.
 */
#include "platform/render/Screen.h"

#include <algorithm>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace vel {

Screen& Screen::of(Engine& engine) {
    if (auto* s = engine.system<Screen>()) return *s;
    return engine.addSystem(std::make_unique<Screen>());
}

void Screen::setResolution(int width, int height, bool fullScreen) {
    if (width < 1 || height < 1)
        Log::error("Screen: a resolution of " + std::to_string(width) + " x " + std::to_string(height) +
                   " is not possible; using at least 1 x 1");
    // A request for 0 x 720 is logged, then stored as 1 x 720.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    fullScreen_ = fullScreen;
    ++revision_;
}

void Screen::setFullScreen(bool fullScreen) {
    fullScreen_ = fullScreen;
    ++revision_;
}

void Screen::setWindowSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

}  // namespace vel
