/*
 * Reads the back buffer of the current GL context, turns its rows over and writes them to disk as
 * a PNG.
 */
#include "platform/sdl/Screenshot.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <stb/stb_image_write.h>  // implemented by libstb

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace vel::screenshot {

bool saveBackBuffer(const std::string& path, int width, int height, std::string& error) {
    if (width < 1 || height < 1) {
        error = "cannot save a picture of an empty window";
        return false;
    }
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
    glReadBuffer(GL_BACK);
    // GL pads rows to 4 bytes by default: at width 5 a 15-byte row would take 16 and the read
    // would run past the tightly sized buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom to top; the picture's run top to bottom.
    const size_t row = static_cast<size_t>(width) * 3;
    std::vector<unsigned char> flipped(pixels.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(flipped.data() + static_cast<size_t>(y) * row,
                    pixels.data() + static_cast<size_t>(height - 1 - y) * row, row);
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A folder that cannot be made does not end the save here; the write below then fails and
    // reports it.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // Cleared so that a value left by an earlier call is not given as the reason.
    errno = 0;
    if (!stbi_write_png(path.c_str(), width, height, 3, flipped.data(), static_cast<int>(row))) {
        error = "cannot write the picture '" + path + "'" +
                (errno ? std::string(": ") + std::strerror(errno) : "");
        return false;
    }
    return true;
}

}  // namespace vel::screenshot
