#pragma once
// The game window: its size in pixels, full-screen mode and the display's own resolution.
// Game code asks for changes here; the windowed backend applies them (watching revision()) and
// reports the player's own window resizes back through setWindowSize. Headless: 1280 x 720.
#include <glm/vec2.hpp>

#include "platform/EngineSystem.h"

namespace vel {

class Engine;

struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 60;
};

class Screen : public EngineSystem {
  public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    // The engine's screen, added on first use.
    static Screen& of(Engine& engine);

    int width() const { return width_; }
    int height() const { return height_; }
    glm::vec2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    bool fullScreen() const { return fullScreen_; }
    // The display's current mode: what full screen at "the display's resolution" means.
    Resolution currentResolution() const { return display_; }

    // Asks for a window of width x height (at least 1 x 1), full screen or not.
    void setResolution(int width, int height, bool fullScreen);
    void setFullScreen(bool fullScreen);

    // Backend side: the display's mode, and a window size the player chose by resizing.
    void setDisplayResolution(Resolution display) { display_ = display; }
    void setWindowSize(int width, int height);
    // Grows by one with every change the game asked for.
    long long revision() const { return revision_; }

  private:
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
    bool fullScreen_ = false;
    Resolution display_{1920, 1080, 60};
    long long revision_ = 0;
};

}  // namespace vel
