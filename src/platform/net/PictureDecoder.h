#pragma once
// Turns downloaded picture bytes into RGBA pixels: PNG and JPEG only, known by their first bytes
// and decoded by libpng and libjpeg-turbo. The header is read first, and a picture larger than
// the limits is refused before any pixel is decoded, so a hostile file cannot make the game
// allocate without bound.
#include <cstdint>
#include <string>
#include <vector>

namespace vel {

struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, top row first
    std::string error;               // why decoding failed; empty on success

    bool ok() const { return error.empty(); }
};

struct PictureLimits {
    std::size_t maxBytes = 4u << 20;
    int maxWidth = 2048;
    int maxHeight = 2048;
};

DecodedPicture decodePicture(const std::string& bytes, PictureLimits limits = {});

}  // namespace vel
