/*
 * Keeps one shared material per name and loads it from the assets folder at the first request.
 * Loaded and defined materials also have a pristine copy, which sceneLoaded() writes back to undo
 * changes made at run time. Updates overwrite the existing objects instead of replacing them, so
 * references that already hold a pointer see them.
 */
#include "platform/render/MaterialLibrary.h"

#include <filesystem>
#include <fstream>

#include "platform/AssetName.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/render/MaterialField.h"

namespace vel {

MaterialLibrary& MaterialLibrary::of(Engine& engine) {
    if (auto* s = engine.system<MaterialLibrary>()) return *s;
    return engine.addSystem(std::make_unique<MaterialLibrary>(engine));
}

std::shared_ptr<Material> MaterialLibrary::get(const std::string& name) {
    if (auto it = materials_.find(name); it != materials_.end()) return it->second;
    auto m = std::make_shared<Material>(name);
    // Checked before the name becomes part of a path. The white material is stored, so the error
    // is logged once per name; without a pristine copy, sceneLoaded() leaves it alone.
    if (!isAssetName(name)) {
        Log::error("Material '" + name + "' is not a name inside the assets folder; using plain white");
        materials_[name] = m;
        return m;
    }
    const std::filesystem::path file =
        std::filesystem::path(engine_.config().assetsDir) / "materials" / (name + ".json");
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        LoadContext ctx(file.string(), nullptr);
        try {
            std::ifstream in(file);
            // The last two arguments make syntax errors throw and allow comments in the file.
            Json j = Json::parse(in, nullptr, true, true);
            // Read into a separate object, so a file that fails halfway leaves m plain white.
            Material loaded(name);
            FieldCodec<Material>::read(j, loaded, ctx);
            loaded.name = name;  // the file name is the material's name
            *m = std::move(loaded);
        } catch (const LoadError& e) {
            Log::error(std::string("Material not loaded, using plain white: ") + e.what());
        } catch (const Json::exception& e) {
            Log::error("Material not loaded, using plain white: " + file.string() +
                       ": not valid JSON: " + e.what());
        }
    }
    // Reached without a file or after a failed load too, so that name is not looked for on disk
    // again.
    materials_[name] = m;
    pristine_[name] = *m;
    return m;
}

void MaterialLibrary::define(const Material& m) {
    auto& slot = materials_[m.name];
    if (slot)
        *slot = m;
    else
        slot = std::make_shared<Material>(m);
    pristine_[m.name] = m;
}

void MaterialLibrary::sceneLoaded() {
    for (auto& [name, m] : materials_)
        if (auto it = pristine_.find(name); it != pristine_.end()) *m = it->second;
}

}  // namespace vel
