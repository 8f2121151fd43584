/*
 * Finds picture files by name, decodes them and keeps them as GL textures. get() answers from its
 * cache, misses included, and otherwise searches the directory, decodes to RGBA and hands the
 * pixels to upload(). GL calls are passed to the context thread. A returned pointer refers into
 * the cache, so it is good until release().
 */
#include "platform/sdl/UiTextures.h"

// Must stand before the GL header, which declares the function prototypes only when this is
// defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <stb/stb_image.h>  // implemented by libstb

#include <filesystem>
#include <mutex>
#include <set>

#include "platform/Log.h"
#include "platform/sdl/RenderThread.h"
#include "platform/sdl/UiGlyphs.h"

namespace vel::ui {

// Two dots are refused anywhere, so a plain name such as "a..b" is turned down as well.
bool UiTextures::acceptableName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
    return name.find("..") == std::string::npos && name.find('\0') == std::string::npos;
}

const Texture* UiTextures::get(const std::string& name) {
    if (auto it = loaded_.find(name); it != loaded_.end()) return it->second.id ? &it->second : nullptr;
    // References into a std::map survive later insertions, so slot and the pointers handed out
    // stay valid as more pictures load. Changing the directory does not retry a remembered miss;
    // release() does, by clearing the map.
    Texture& slot = loaded_[name];  // remembered either way, so each name is looked up once
    if (!acceptableName(name) || dir_.empty()) return nullptr;

    namespace fs = std::filesystem;
    std::string path;
    const bool hasExtension = fs::path(name).has_extension();
    for (const char* ext : {"", ".png", ".jpg", ".jpeg"}) {
        // "coin.png" is first tried as written, while "coin" goes straight to "coin.png", then the
        // JPEG endings.
        if (*ext == '\0' && !hasExtension) continue;
        const fs::path candidate = fs::path(dir_) / (name + ext);
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) {
            path = candidate.string();
            break;
        }
    }
    if (path.empty()) {
        if (UiGlyphs::has(name)) return nullptr;  // drawn from the icon font instead
        // Said once per run, however many overlays look the picture up.
        static std::mutex reportedMutex;
        static std::set<std::string> reported;
        std::lock_guard<std::mutex> lock(reportedMutex);
        // The set is shared by all instances, hence the lock, and keyed by directory and name
        // together.
        if (reported.insert(dir_ + "/" + name).second)
            Log::info("UI: no picture \"" + name + "\" in " + dir_ + "; drawing a placeholder");
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    // The final 4 forces four channels whatever the file holds, which the size computed below
    // depends on.
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        Log::error("UI: cannot read the picture " + path + ": " +
                   (stbi_failure_reason() ? stbi_failure_reason() : "unknown"));
        return nullptr;
    }
    std::vector<uint8_t> rgba(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    slot = upload(rgba, w, h);
    return slot.id ? &slot : nullptr;
}

void UiTextures::release() {
    for (auto& [name, t] : loaded_) destroy(t);
    loaded_.clear();
}

// Passing a texture with an id refills it in place; id 0 creates one. Bad sizes or too few bytes
// return it unchanged.
Texture UiTextures::upload(const std::vector<uint8_t>& rgba, int width, int height, Texture t) {
    if (width < 1 || height < 1 || rgba.size() < static_cast<size_t>(width) * height * 4) return t;
    // The lambda works on locals by reference, so this relies on the call having finished when it
    // returns.
    gl::onContextThread([&] {
        if (!t.id) {
            GLuint id = 0;
            glGenTextures(1, &id);
            t.id = id;
        }
        // The binding is put back afterwards so that other drawing code does not find its texture
        // swapped.
        GLint previous = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        glBindTexture(GL_TEXTURE_2D, t.id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Rows are tightly packed, so unpack settings left by other code must be reset: at
        // alignment 8, a 3 pixel row of 12 bytes would be read as 16.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    });
    t.width = width;
    t.height = height;
    return t;
}

void UiTextures::destroy(Texture& t) {
    if (t.id) {
        GLuint id = t.id;
        gl::onContextThread([id] { glDeleteTextures(1, &id); });
    }
    // Clearing the id makes a second destroy harmless.
    t = {};
}

}  // namespace vel::ui
