#pragma once
// The shared materials of a run, by name. A material NAME is read from
// assets/materials/NAME.json (one material, the same form as in a scene) the first time it is
// asked for; without a file it is a plain white material of that name. Materials live as long
// as the engine and are shared by every scene; changes made during play (a faded sky tint) last
// until the next scene load, which puts every material back as its file has it.
#include <map>
#include <memory>
#include <string>

#include "platform/EngineSystem.h"
#include "platform/render/Material.h"

namespace vel {

class Engine;

class MaterialLibrary : public EngineSystem {
  public:
    explicit MaterialLibrary(Engine& engine) : engine_(engine) {}
    // The engine's library, added on first use.
    static MaterialLibrary& of(Engine& engine);

    // Never null. A broken file is logged as an error naming the file, and a white material stands in.
    std::shared_ptr<Material> get(const std::string& name);
    // Sets the values of material `m.name`; references already handed out see the new values.
    void define(const Material& m);
    bool contains(const std::string& name) const { return materials_.count(name) != 0; }
    // A new scene starts with every shared material as its file (or last define) has it: what the
    // last scene's sky fades or tints did to them does not carry over.
    void sceneLoaded() override;

  private:
    Engine& engine_;
    std::map<std::string, std::shared_ptr<Material>> materials_;
    std::map<std::string, Material> pristine_;
};

}  // namespace vel
