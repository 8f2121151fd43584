#pragma once
// Templates: designer-made object trees (a monster, an attack, a pop-up) that the game spawns
// copies of. Each lives in assets/templates/NAME.json as one object description, the same format
// as an object in a scene file.
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/LoadContext.h"

namespace vel {

class Engine;

class Template {
  public:
    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    const nlohmann::json& description() const { return *json_; }

  private:
    friend class TemplateLibrary;
    friend class SceneBuilder;
    std::string name_;
    std::string path_;
    std::shared_ptr<const nlohmann::json> json_;
    bool validated_ = false;
    bool validating_ = false;
};

// A field that names a template ("attackPrefab": "WolfBite"). Checked when the scene loads.
struct TemplateRef {
    const Template* target = nullptr;
    explicit operator bool() const { return target != nullptr; }
    const Template& operator*() const { return *target; }
    const Template* operator->() const { return target; }
};

class TemplateLibrary {
  public:
    TemplateLibrary(Engine& engine, std::string assetsDir);
    // The template NAME, read and checked on first use. Throws LoadError naming the file.
    const Template& get(const std::string& name);

  private:
    Engine& engine_;
    std::string dir_;
    std::map<std::string, std::unique_ptr<Template>> cache_;
};

}  // namespace vel
