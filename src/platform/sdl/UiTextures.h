#pragma once
// The pictures the UI, the minimap and the ads draw: assets/pictures/NAME.png (or .jpg), decoded
// once with stb_image into GL textures. A missing or broken picture is reported once and reads as
// nullptr, so the caller can draw a placeholder instead.
//  - Needs the GL context from the first get() until release() (its GL work runs where the context
//    is current, see gl::onContextThread); the owner calls release() in its pass's close().
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vel::ui {

struct Texture {
    unsigned id = 0;  // GL texture name
    int width = 0;
    int height = 0;
    // For ImDrawList calls.
    void* imId() const { return reinterpret_cast<void*>(static_cast<intptr_t>(id)); }
};

class UiTextures {
  public:
    explicit UiTextures(std::string picturesDir = {}) : dir_(std::move(picturesDir)) {}
    ~UiTextures() = default;  // textures die with the GL context; release() frees them earlier
    UiTextures(const UiTextures&) = delete;
    UiTextures& operator=(const UiTextures&) = delete;

    void setDirectory(std::string picturesDir) { dir_ = std::move(picturesDir); }
    // The picture called `name`; nullptr when there is none (or it cannot be read).
    const Texture* get(const std::string& name);
    void release();

    // Makes or refills a texture from RGBA pixels (rows top to bottom); smooth filtering, clamped.
    static Texture upload(const std::vector<uint8_t>& rgba, int width, int height, Texture existing = {});
    static void destroy(Texture& texture);

    // Whether a picture name is safe to look up: no parent folders, no absolute paths.
    static bool acceptableName(const std::string& name);

  private:
    std::string dir_;
    std::map<std::string, Texture> loaded_;  // id 0: known to be missing
};

}  // namespace vel::ui
