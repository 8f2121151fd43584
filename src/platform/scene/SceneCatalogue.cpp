/*
 * Reads the list of scene names once, in the constructor, and answers lookups from it; a scene's
 * build index is its position in that list. A load error is not passed on to the caller: it leaves
 * an error text and an empty list, so lookups then find nothing.
 */
#include "platform/scene/SceneCatalogue.h"

#include <nlohmann/json.hpp>

#include "platform/LoadContext.h"
#include "platform/Log.h"
#include "platform/scene/SceneJson.h"

namespace vel {

SceneCatalogue::SceneCatalogue(const std::string& assetsDir) : dir_(assetsDir + "/scenes") {
    // Without an assets folder the catalogue stays empty and carries no error.
    if (assetsDir.empty()) return;
    const std::string path = dir_ + "/catalogue.json";
    try {
        const nlohmann::json j = readSceneJson(path);
        if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array())
            throw LoadError(path + ": the scene catalogue needs a \"scenes\" array of scene names");
        if (j["scenes"].empty()) throw LoadError(path + ": the scene catalogue lists no scenes");
        for (size_t i = 0; i < j["scenes"].size(); ++i) {
            const nlohmann::json& n = j["scenes"][i];
            if (!n.is_string() || n.get<std::string>().empty())
                throw LoadError(path + ": at scenes[" + std::to_string(i) + "]: expected a scene name");
            names_.push_back(n.get<std::string>());
        }
    } catch (const LoadError& e) {
        error_ = std::string("scene catalogue not read: ") + e.what();
        Log::error(error_ + "; no scenes can be loaded");
        // Names taken before a bad entry are dropped, so a half-read list never serves lookups.
        names_.clear();
    }
}

int SceneCatalogue::indexOf(const std::string& name) const {
    // A name listed twice gives its first index.
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return static_cast<int>(i);
    return -1;
}

std::string SceneCatalogue::nameAt(int index) const {
    if (index < 0 || index >= static_cast<int>(names_.size())) return {};
    return names_[static_cast<size_t>(index)];
}

std::string SceneCatalogue::pathOf(const std::string& name) const {
    return dir_ + "/" + name + ".json";
}

}  // namespace vel
