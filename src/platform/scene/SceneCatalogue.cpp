#include "platform/scene/SceneCatalogue.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace vel {

SceneCatalogue::SceneCatalogue(const std::string& assetsDir) : dir_(assetsDir + "/scenes") {
    if (assetsDir.empty()) return;
    const std::string path = dir_ + "/catalogue.json";
    std::ifstream in(path);
    if (!in) {
        Log::error("Scene catalogue " + path + " cannot be read; no scenes can be loaded");
        return;
    }
    try {
        nlohmann::json j = nlohmann::json::parse(in);
        for (auto& n : j.at("scenes")) names_.push_back(n.get<std::string>());
    } catch (const std::exception& e) {
        Log::error("Scene catalogue " + path + " is broken: " + e.what());
        names_.clear();
    }
}

int SceneCatalogue::indexOf(const std::string& name) const {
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
