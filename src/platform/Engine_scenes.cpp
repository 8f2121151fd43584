// Scenes: loading by name or build index, and spawning copies of templates.
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneCatalogue.h"
#include "platform/scene/Template.h"

namespace vel {

bool Engine::loadScene(const std::string& name) {
    if (!catalogue_->contains(name)) {
        Log::error("Scene '" + name + "' is not in the scene catalogue");
        return false;
    }
    // A second request before the load is applied overwrites the first, so the last scene asked
    // for wins.
    pendingScene_ = name;
    return true;
}

bool Engine::loadScene(int buildIndex) {
    std::string name = catalogue_->nameAt(buildIndex);
    // An empty name means the index has no scene, so it must be caught before the lookup by name.
    if (name.empty()) {
        Log::error("No scene with build index " + std::to_string(buildIndex));
        return false;
    }
    return loadScene(name);
}

int Engine::sceneBuildIndex() const {
    return catalogue_->indexOf(sceneName_);
}

void Engine::loadSceneNow(const std::string& name) {
    const std::string path = catalogue_->pathOf(name);
    if (!catalogue_->contains(name))
        throw LoadError(path + ": scene '" + name + "' is not in the scene catalogue");
    std::ifstream in(path);
    if (!in) throw LoadError(path + ": scene file cannot be read");
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        throw LoadError(path + ": not valid JSON: " + e.what());
    }
    LoadContext ctx(path, templates_.get());
    SceneBuilder builder(*this, ctx);
    auto built = builder.buildScene(j);  // throws before anything in the world changes

    // Only the root's own flag counts: a flagged child under an unflagged root is deleted with it.
    // The list is returned by value, so deleting objects does not disturb the loop.
    for (Object* root : rootObjects())
        if (!root->keep_) deleteObjectTree(root);
    compactHookLists();
    // Set before adopting the new objects, so creation hooks that ask for the scene name get the
    // new one.
    sceneName_ = name;
    adopt(built);
    input_.setPlayerControls(true);
    forEachSystem([&](EngineSystem& s) { s.sceneLoaded(); });
    Log::info("Scene '" + name + "' loaded");
}

void Engine::applyPendingScene() {
    if (pendingScene_.empty()) return;
    // Taken out and cleared before loading, so a failed load is not tried again every frame, and a
    // scene requested by a hook during this load stays pending for the next frame.
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    try {
        loadSceneNow(name);
    } catch (const LoadError& e) {
        Log::error(std::string("Scene not loaded: ") + e.what());
    }
}

Object* Engine::instantiate(const Template& t, glm::vec3 position, glm::quat rotation, Object* parent) {
    return spawn(t, [&](Object& root) {
        // The parent goes first, so position and rotation are applied to a copy already in its
        // place in the hierarchy.
        if (parent) root.transform().setParent(&parent->transform(), false);
        root.transform().setPosition(position);
        root.transform().setRotation(rotation);
    });
}

Object* Engine::instantiate(const Template& t) {
    return spawn(t, [](Object&) {});
}

Object* Engine::spawn(const Template& t, const std::function<void(Object&)>& place) {
    std::vector<std::unique_ptr<Object>> built;
    try {
        built = SceneBuilder::buildTemplate(*this, t);
    } catch (const LoadError& e) {
        Log::error(std::string("Template not spawned: ") + e.what());
        // Callers must expect null when the template cannot be built; nothing has been adopted by
        // then.
        return nullptr;
    }
    // The first built object is the copy's root. Its raw pointer is taken now because adopt may
    // empty the list.
    Object* root = built.front().get();
    place(*root);  // before creation hooks run, so they see where the copy stands
    adopt(built);
    return root;
}

}  // namespace vel
