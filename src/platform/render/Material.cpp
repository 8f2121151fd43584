/*
 * Stores the named properties of materials, resolves references to them and reads both from scene
 * files. A string in a scene becomes a named reference, which get() looks up in the library on
 * first use and then keeps; an object becomes an owned material that exists from the start.
 */
#include "platform/render/Material.h"

#include "platform/render/MaterialField.h"
#include "platform/render/MaterialLibrary.h"

namespace vel {

namespace {
// The base colour lives in the color member and not in the map, so the colour accessors test for
// this name first and colors() does not list it.
const std::string kColorProperty = "_Color";
const std::string kNoName;
}  // namespace

bool Material::hasProperty(const std::string& property) const {
    return property == kColorProperty || floats_.count(property) || colors_.count(property);
}

float Material::getFloat(const std::string& property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::setFloat(const std::string& property, float value) {
    floats_[property] = value;
}

glm::vec4 Material::getColor(const std::string& property) const {
    if (property == kColorProperty) return color;
    auto it = colors_.find(property);
    return it == colors_.end() ? glm::vec4(0.0f) : it->second;
}

void Material::setColor(const std::string& property, glm::vec4 value) {
    if (property == kColorProperty)
        color = value;
    else
        colors_[property] = value;
}

MaterialRef MaterialRef::named(std::string name) {
    MaterialRef r;
    r.name_ = std::move(name);
    return r;
}

MaterialRef MaterialRef::owned(Material material) {
    MaterialRef r;
    // The name must be copied before the next line moves the material away.
    r.name_ = material.name;
    r.material_ = std::make_shared<Material>(std::move(material));
    r.owned_ = true;
    return r;
}

const std::string& MaterialRef::name() const {
    // An owned material can be renamed through get(), so its own name counts and not the copy in
    // name_.
    if (owned_) return material_->name;
    return name_.empty() ? kNoName : name_;
}

Material* MaterialRef::get(Engine& engine) const {
    // Owned materials and earlier lookups end here; after the first lookup the engine argument no
    // longer matters.
    if (material_) return material_.get();
    if (name_.empty()) return nullptr;
    material_ = MaterialLibrary::of(engine).get(name_);
    return material_.get();
}

bool MaterialRef::sameAs(const MaterialRef& other) const {
    // An owned material never equals a named one, even if both are called "Rock". Two named
    // references compare by name because either may not have been looked up yet, and two empty
    // ones are equal.
    if (owned_ || other.owned_) return owned_ && other.owned_ && material_ == other.material_;
    return name_ == other.name_;
}

// ---- reading from scene files ----

void FieldCodec<Material>::read(const Json& j, Material& out, LoadContext& ctx) {
    if (!j.is_object()) ctx.fail("expected a material: {\"name\": ..., \"color\": ...}");
    // Fields absent from the object keep what out already holds, so a fresh Material keeps its
    // defaults.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        // Pushed before the value is read, so the context knows the field when reading fails; each
        // push needs its matching pop.
        ctx.pushField(key);
        if (key == "name") {
            FieldCodec<std::string>::read(v, out.name, ctx);
        } else if (key == "shader") {
            FieldCodec<std::string>::read(v, out.shader, ctx);
        } else if (key == "color") {
            FieldCodec<glm::vec4>::read(v, out.color, ctx);
        } else if (key == "texture") {
            FieldCodec<std::string>::read(v, out.texture, ctx);
        } else if (key == "floats" || key == "colors") {
            if (!v.is_object()) ctx.fail("expected an object of named properties");
            for (auto p = v.begin(); p != v.end(); ++p) {
                ctx.pushField(p.key());
                if (key == "floats") {
                    float f = 0.0f;
                    FieldCodec<float>::read(p.value(), f, ctx);
                    out.setFloat(p.key(), f);
                } else {
                    glm::vec4 c{0.0f};
                    FieldCodec<glm::vec4>::read(p.value(), c, ctx);
                    // Going through setColor sends "_Color" to the base colour, so if "color" is
                    // given as well, the one read later wins.
                    out.setColor(p.key(), c);
                }
                ctx.popField();
            }
        } else {
            ctx.fail("unknown field");
        }
        ctx.popField();
    }
}

void FieldCodec<MaterialRef>::read(const Json& j, MaterialRef& out, LoadContext& ctx) {
    if (j.is_null()) {
        out = MaterialRef();
    } else if (j.is_string()) {
        // An empty name would make a reference that empty() reports as no material, which null
        // already expresses.
        if (j.get<std::string>().empty()) ctx.fail("a material name cannot be empty (use null for none)");
        out = MaterialRef::named(j.get<std::string>());
    } else if (j.is_object()) {
        // Read in full before out is replaced.
        Material m;
        FieldCodec<Material>::read(j, m, ctx);
        out = MaterialRef::owned(std::move(m));
    } else {
        ctx.fail("expected a material name or a material");
    }
}

}  // namespace vel
