#include "sdl/WindowTestSupport.h"

#include <SDL.h>
#include <stb/stb_image.h>  // implemented by libstb

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

namespace vel::test {

bool displayAvailable() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

bool Picture::load(const std::string& path) {
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 3);
    if (!data) return false;
    rgb.assign(data, data + static_cast<size_t>(width) * height * 3);
    stbi_image_free(data);
    return true;
}

glm::vec3 Picture::at(int x, int y) const {
    const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return glm::vec3(p[0], p[1], p[2]) / 255.0f;
}

glm::vec3 Picture::mean(int top, int bottom) const {
    glm::vec3 sum(0.0f);
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < width; ++x) sum += at(x, y);
    return sum / static_cast<float>((bottom - top) * width);
}

int Picture::distinctColours(int top, int bottom) const {
    std::set<int> seen;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            seen.insert(((p[0] >> 3) << 10) | ((p[1] >> 3) << 5) | (p[2] >> 3));
        }
    return static_cast<int>(seen.size());
}

void postKey(int sdlKeycode, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sdlKeycode;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sdlKeycode);
    SDL_PushEvent(&e);
}

void postMouseMotion(glm::vec2 at) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<int>(at.x);
    e.motion.y = static_cast<int>(at.y);
    SDL_PushEvent(&e);
}

void postMouseButton(glm::vec2 at, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<int>(at.x);
    e.button.y = static_cast<int>(at.y);
    SDL_PushEvent(&e);
}

GameRun runVelmora(const std::vector<std::string>& args, const std::string& home) {
    return runVelmora(args, home, Display::Inherited);
}

}  // namespace vel::test
