// Renders the portraits of the game's animals (mission icons, minimap icons, the shop's figures)
// from their own templates with the game's renderer, one PNG each, the background made clear.
//   velmora_portraits ASSETS_DIR OUT_DIR     (needs a display: scripts/render-portraits)
#include <stb/stb_image.h>
#include <stb/stb_image_resize.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/ProgressStore.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/Template.h"
#include "platform/sdl/WindowedBackend.h"

namespace {

struct Portrait {
    const char* picture;   // assets/pictures/NAME.png
    const char* templ;     // the animal's template
    const char* material;  // a skin in place of the template's own (the shop's tiers), or empty
};

// The creature models stand about two units long and tall at scale 1.
constexpr float kModelSize = 2.0f;

const Portrait kPortraits[] = {
    {"deer", "Deer", ""},
    {"rabbit", "Rabbit", ""},
    {"wolf", "Wolf", ""},
    {"bear", "Bear", ""},
    {"boar", "Boar", ""},
    {"goat", "Goat", ""},
    {"spitter", "Spitter", ""},
    {"tiger", "PlayerAnimal", "TigerSkin"},
    {"lion", "PlayerAnimal", "LionSkin"},
    {"leopard", "PlayerAnimal", "LeopardSkin"},
    {"cheetah", "PlayerAnimal", "CheetahSkin"},
    {"panther", "PlayerAnimal", "PantherSkin"},
    {"snowtiger", "PlayerAnimal", "SnowTigerSkin"},
};

constexpr int kSide = 256;                     // the portrait
constexpr int kShot = 768;                     // the rendering it is cut from
const glm::vec4 kKey{1.0f, 0.0f, 1.0f, 1.0f};  // a colour no animal wears

// Makes the key colour clear (softening the edge pixels that blend into it), cuts the animal out
// with a margin into a square and scales that to the portrait's size.
bool keyOut(const std::string& shot, const std::string& out) {
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 4);
    if (!px) return false;
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = px + (y * w + x) * 4;
            const float r = p[0] / 255.0f, g = p[1] / 255.0f, b = p[2] / 255.0f;
            // Magenta-ness: how far red and blue stand above green together.
            const float key = std::min(r, b) - g;
            if (key > 0.6f) {
                p[0] = p[1] = p[2] = p[3] = 0;
                continue;
            }
            if (key > 0.15f) {
                p[3] = static_cast<unsigned char>((1.0f - (key - 0.15f) / 0.45f) * 255.0f);
                p[0] = p[2] = p[1];  // drop the key's tint from the fringe
            }
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    bool ok = false;
    if (x1 >= x0) {
        const int side = static_cast<int>(std::max(x1 - x0 + 1, y1 - y0 + 1) * 1.08f) + 2;
        std::vector<unsigned char> square(static_cast<size_t>(side) * side * 4, 0);
        const int ox = (x0 + x1) / 2 - side / 2, oy = (y0 + y1) / 2 - side / 2;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const int sx = ox + x, sy = oy + y;
                if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                std::copy_n(px + (sy * w + sx) * 4, 4, square.data() + (y * side + x) * 4);
            }
        std::vector<unsigned char> portrait(static_cast<size_t>(kSide) * kSide * 4);
        ok = stbir_resize_uint8(square.data(), side, side, 0, portrait.data(), kSide, kSide, 0, 4) &&
             stbi_write_png(out.c_str(), kSide, kSide, 4, portrait.data(), kSide * 4);
    }
    stbi_image_free(px);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ASSETS_DIR OUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string assets = argv[1];
    const std::filesystem::path outDir = argv[2];
    std::filesystem::create_directories(outDir);
    int failures = 0;
    for (const Portrait& p : kPortraits) {
        vel::ProgressStore store;
        vel::Engine engine(vel::EngineConfig{assets}, store);
        vel::Object* env = engine.createObject("Environment");
        auto* settings = env->addComponent<vel::RenderSettings>();
        settings->fog = false;
        settings->ambientLight = {0.55f, 0.55f, 0.6f, 1.0f};
        vel::Object* sun = engine.createObject("Sun");
        sun->transform().setEulerAngles({40.0f, -35.0f, 0.0f});
        sun->addComponent<vel::Light>();

        vel::Object* animal = engine.instantiate(engine.templates().get(p.templ));
        // Only its look: no brain, no mover, nothing that walks it out of the picture.
        for (const auto& c : animal->components()) {
            const std::string type = c->typeInfo().name;
            if (type != "MeshRenderer" && type != "Animation") c->setEnabled(false);
        }
        if (*p.material)
            if (auto* mesh = animal->getComponent<vel::MeshRenderer>())
                mesh->material = vel::MaterialRef::named(p.material);

        vel::Object* eye = engine.createObject("Main Camera");
        eye->setTag("MainCamera");
        auto* camera = eye->addComponent<vel::Camera>();
        camera->clearFlags = vel::CameraClearFlags::SolidColor;
        camera->backgroundColor = kKey;
        camera->fieldOfView = 30.0f;
        const float size = kModelSize * animal->transform().localScale().y;
        const glm::vec3 centre{0.0f, size * 0.4f, 0.0f};
        const float distance = size / std::tan(glm::radians(15.0f)) * 0.55f;
        eye->transform().setPosition(centre + glm::normalize(glm::vec3(0.8f, 0.35f, 1.0f)) * distance);
        eye->transform().lookAt(centre);

        vel::WindowedConfig config;
        config.width = kShot;
        config.height = kShot;
        config.vsync = false;
        config.registeredPasses = false;
        config.title = "Velmora portraits";
        vel::WindowedBackend window(engine, config);
        std::string error;
        if (!window.open(error)) {
            std::fprintf(stderr, "cannot open a window: %s\n", error.c_str());
            return 1;
        }
        for (int i = 0; i < 3; ++i) window.frame(1.0f / 60.0f);
        const std::string shot = (outDir / (std::string(p.picture) + ".shot.png")).string();
        window.captureNextFrame(shot);
        window.frame(1.0f / 60.0f);
        window.close();
        const std::string out = (outDir / (std::string(p.picture) + ".png")).string();
        if (window.captureFailed() || !keyOut(shot, out)) {
            std::fprintf(stderr, "cannot make %s\n", out.c_str());
            ++failures;
        }
        std::filesystem::remove(shot);
        std::printf("%s\n", out.c_str());
    }
    return failures ? 1 : 0;
}
