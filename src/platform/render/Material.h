#pragma once
// What a surface looks like: a shader name, a base colour and picture, and named float and
// colour properties that the shader reads (the sky's "_Tint" and "_Rotation").
//
// Materials are shared: a MaterialRef either names a material of the engine's MaterialLibrary
// (every reference to "Sky" is the same material, so fading its tint shows wherever it is used),
// or owns one written out in full in the scene. Copying a MaterialRef shares its material.
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <string>

namespace vel {

class Engine;

class Material {
  public:
    Material() = default;
    explicit Material(std::string name) : name(std::move(name)) {}

    std::string name;
    std::string shader = "Standard";
    glm::vec4 color{1.0f};  // also readable as the colour property "_Color"
    std::string texture;    // picture name; empty: plain colour

    bool hasProperty(const std::string& property) const;
    float getFloat(const std::string& property) const;  // 0 when absent
    void setFloat(const std::string& property, float value);
    glm::vec4 getColor(const std::string& property) const;  // transparent black when absent
    void setColor(const std::string& property, glm::vec4 value);
    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, glm::vec4>& colors() const { return colors_; }

  private:
    std::map<std::string, float> floats_;
    std::map<std::string, glm::vec4> colors_;
};

class MaterialRef {
  public:
    MaterialRef() = default;
    // A reference to the library's shared material `name`.
    static MaterialRef named(std::string name);
    // A material of its own (shared only with copies of this reference).
    static MaterialRef owned(Material material);

    bool empty() const { return name_.empty() && !material_; }
    explicit operator bool() const { return !empty(); }
    // The material's name: the key the shop stores ownership under.
    const std::string& name() const;
    // The material itself, looked up in `engine`'s library on first use; nullptr when empty.
    Material* get(Engine& engine) const;
    // True when both refer to the same material (by name for library materials).
    bool sameAs(const MaterialRef& other) const;

  private:
    std::string name_;
    mutable std::shared_ptr<Material> material_;  // owned, or the library's once looked up
    bool owned_ = false;
};

}  // namespace vel
