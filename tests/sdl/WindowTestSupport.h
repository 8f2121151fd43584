#pragma once
// For the tests that need a real window: whether a display is there, running the velmora binary
// under it, and reading back the pictures it saves.
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace vel::test {

bool displayAvailable();

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;  // rows top to bottom

    bool load(const std::string& path);
    glm::vec3 at(int x, int y) const;  // 0..1
    // Mean colour and number of distinct colours (at 5 bits a channel) in a block of rows.
    glm::vec3 mean(int top, int bottom) const;
    int distinctColours(int top, int bottom) const;
};

struct GameRun {
    int code = -1;
    std::string output;
};

// Runs the velmora binary with `args` in the current environment (display included), HOME in `home`.
GameRun runVelmora(const std::vector<std::string>& args, const std::string& home);

}  // namespace vel::test
