#include "platform/net/PictureDecoder.h"

#include <stb/stb_image.h>  // implemented by libstb

namespace vel {

DecodedPicture decodePicture(const std::string& bytes, PictureLimits limits) {
    DecodedPicture out;
    if (bytes.empty()) {
        out.error = "the picture is empty";
        return out;
    }
    if (bytes.size() > limits.maxBytes || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        out.error = "the picture file is larger than " + std::to_string(limits.maxBytes) + " bytes";
        return out;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &w, &h, &channels)) {
        out.error = "the picture is not in a known format";
        return out;
    }
    if (w <= 0 || h <= 0 || w > limits.maxWidth || h > limits.maxHeight) {
        out.error = "the picture is " + std::to_string(w) + " x " + std::to_string(h) +
                    " pixels, more than " + std::to_string(limits.maxWidth) + " x " +
                    std::to_string(limits.maxHeight);
        return out;
    }
    stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
    if (!pixels) {
        const char* why = stbi_failure_reason();
        out.error = std::string("the picture could not be decoded: ") + (why ? why : "unknown");
        return out;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return out;
}

}  // namespace vel
