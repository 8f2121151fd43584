// Fuzzes the decoder of downloaded pictures: every input decodes to exactly width x height RGBA
// pixels within the limits, or is refused with an error.
#include <cstdint>
#include <string>

#include "platform/net/PictureDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vel::PictureLimits limits;
    limits.maxWidth = 512;  // keeps each run quick; the limit checks are the same
    limits.maxHeight = 512;
    vel::DecodedPicture p =
        vel::decodePicture(std::string(reinterpret_cast<const char*>(data), size), limits);
    if (p.ok()) {
        if (p.width <= 0 || p.height <= 0 || p.width > limits.maxWidth || p.height > limits.maxHeight)
            __builtin_trap();
        if (p.rgba.size() != static_cast<std::size_t>(p.width) * p.height * 4) __builtin_trap();
    } else if (!p.rgba.empty()) {
        __builtin_trap();
    }
    return 0;
}
