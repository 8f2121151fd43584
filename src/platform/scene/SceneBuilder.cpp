/*
 * Turns parsed JSON into objects in two passes: building creates them, fills their components and
 * notes each under its path, then resolve() looks references up by path. Scene entries go through
 * buildObject, which recurses into children and hands template instances to buildTemplateInstance;
 * that one runs a second builder with its own context and path table, then takes over the finished
 * copy. The staged list owns the objects until the end, so a load error midway discards them with
 * the builder. A builder serves one build, since its list is moved out.
 */
#include "platform/scene/SceneBuilder.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"
#include "platform/scene/SceneJson.h"
#include "platform/scene/Template.h"

namespace vel {

namespace {
bool isOneOf(const std::string& key, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (key == k) return true;
    return false;
}

// Every value is checked before it is read; a value of a shape no check expected still becomes a
// load error at the place where it was met, never an escaped library exception.
[[noreturn]] void failOnJson(const LoadContext& ctx, const Json::exception& e) {
    ctx.fail(std::string("unexpected value: ") + e.what());
}
}  // namespace

std::vector<std::unique_ptr<Object>> SceneBuilder::buildScene(const Json& scene) {
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
        ctx_.fail("a scene file holds {\"objects\": [...]}");
    for (auto it = scene.begin(); it != scene.end(); ++it)
        if (!isOneOf(it.key(), {"objects", "name"})) ctx_.fail("unknown key '" + it.key() + "'");
    try {
        for (auto& o : scene["objects"]) {
            // Includes are recognised only here, at the top of a scene; the same entry among
            // children reaches buildObject and is refused there.
            if (o.is_object() && o.contains("include"))
                buildInclude(o);
            else
                buildObject(o, nullptr, "", 0);
        }
    } catch (const Json::exception& e) {
        failOnJson(ctx_, e);
    }
    // Runs after the last object is built, so a reference may name an object that comes later in
    // the file.
    resolve();
    return std::move(staged_);
}

namespace {
// Part names are paths below the assets folder made of plain names: nothing may climb out of it.
bool isPartName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    size_t start = 0;
    // Checks one piece between slashes per round. For "levels/Level01" (14 characters) the pieces
    // span 0 to 6 and 7 to 14, then start becomes 15 and the loop ends; "a//b" fails on its empty
    // middle piece.
    while (start <= name.size()) {
        const size_t end = std::min(name.find('/', start), name.size());
        const std::string piece = name.substr(start, end - start);
        if (piece.empty() || piece == "." || piece == "..") return false;
        // isalnum needs a value in the unsigned char range; passing it a negative char would be
        // undefined behaviour.
        for (char c : piece)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ' ||
                  c == '.'))
                return false;
        start = end + 1;
    }
    return true;
}
}  // namespace

// Builds the part with this same builder and an empty parent path, so its objects join the scene's
// path table and references work in both directions.
Object* SceneBuilder::buildInclude(const Json& j) {
    ctx_.clearFields();
    ctx_.pushField("include");
    if (j.size() != 1) ctx_.fail("an include entry holds only \"include\"");
    if (!j["include"].is_string()) ctx_.fail("expected the name of a part file");
    const std::string name = j["include"].get<std::string>();
    if (!isPartName(name)) ctx_.fail("'" + name + "' is not a part file name");
    const std::string file = engine_.config().assetsDir + "/" + name + ".json";
    if (!std::ifstream(file)) ctx_.fail("part file '" + file + "' cannot be read");
    const Json part = readSceneJson(file);
    ctx_.clearFields();
    const std::string sceneFile = ctx_.file();
    // Errors inside the part name the part's file; the scene's name is put back afterwards for the
    // entries that follow.
    ctx_.setFile(file);
    Object* o = buildObject(part, nullptr, "", 0);
    ctx_.setFile(sceneFile);
    return o;
}

std::vector<std::unique_ptr<Object>> SceneBuilder::buildTemplate(Engine& engine, const Template& t) {
    return buildTemplate(engine, t, {});
}

// Each copy gets its own context and builder, so references inside the template resolve among its
// own objects and cannot reach the scene that places it.
std::vector<std::unique_ptr<Object>> SceneBuilder::buildTemplate(Engine& engine, const Template& t,
                                                                 Placement placement) {
    LoadContext ctx(t.path(), &engine.templates());
    SceneBuilder b(engine, ctx);
    const Json& j = t.description();
    if (!j.is_object()) ctx.fail("a template file holds one object description");
    if (j.contains("template")) ctx.fail("a template cannot be an instance of another template");
    const int depth = placement.depth;
    // The name joins the chain before any object is built, which is how a nested instance of the
    // same template is caught.
    placement.templates.push_back(t.name());
    b.placement_ = std::move(placement);
    try {
        b.buildObject(j, nullptr, "", depth);
    } catch (const Json::exception& e) {
        failOnJson(ctx, e);
    }
    b.resolve();
    return std::move(b.staged_);
}

// Stages an object before its children, so the first entry of a finished template copy is its
// root. Plain keys are read first, then components, then children.
Object* SceneBuilder::buildObject(const Json& j, Object* parent, const std::string& parentPath, int depth) {
    if (!j.is_object()) ctx_.fail("expected an object description");
    // Depth counts from 0, so 0 to 63 pass and 64 is refused.
    if (depth >= kMaxObjectDepth)
        ctx_.fail("objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    // Tested before the name, because an instance may leave its name out and keep that of the
    // template's root.
    if (j.contains("template")) return buildTemplateInstance(j, parent, depth);

    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
        ctx_.fail("an object needs a \"name\"");
    const std::string name = j["name"].get<std::string>();
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    ctx_.pushObject(path);

    staged_.push_back(std::make_unique<Object>(engine_, name));
    // The raw pointer stays valid as staged_ grows: the owning pointers move, not the object.
    Object* o = staged_.back().get();
    if (parent) o->transform().setParent(&parent->transform(), false);
    // Among objects with the same path, the first one built is the one references find.
    if (!byPath_.count(path)) byPath_[path] = o;

    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        ctx_.clearFields();
        ctx_.setComponent("");
        ctx_.pushField(key);
        if (key == "name" || key == "children" || key == "components") {
        } else if (key == "tag") {
            std::string tag;
            FieldCodec<std::string>::read(v, tag, ctx_);
            o->tag_ = tag;
        } else if (key == "active") {
            FieldCodec<bool>::read(v, o->activeSelf_, ctx_);
        } else if (key == "position") {
            glm::vec3 p;
            FieldCodec<glm::vec3>::read(v, p, ctx_);
            o->transform().setLocalPosition(p);
        } else if (key == "rotation") {
            glm::quat q;
            FieldCodec<glm::quat>::read(v, q, ctx_);
            o->transform().setLocalRotation(q);
        } else if (key == "scale") {
            glm::vec3 s;
            FieldCodec<glm::vec3>::read(v, s, ctx_);
            o->transform().setLocalScale(s);
        } else {
            ctx_.fail("unknown key");
        }
        ctx_.clearFields();
    }
    if (j.contains("components")) {
        if (!j["components"].is_array()) ctx_.fail("\"components\" must be an array");
        for (auto& c : j["components"]) readComponent(*o, c, false);
        ctx_.setComponent("");
    }
    if (j.contains("children")) {
        if (!j["children"].is_array()) ctx_.fail("\"children\" must be an array");
        for (auto& c : j["children"]) buildObject(c, o, path, depth + 1);
    }
    ctx_.popObject();
    return o;
}

// Fills a component from its description: a new one attached to the object or, with override, the
// first existing one of exactly that type, whose unlisted fields keep the template's values.
void SceneBuilder::readComponent(Object& o, const Json& j, bool override) {
    ctx_.clearFields();
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
        ctx_.fail("a component needs a \"type\"");
    const std::string type = j["type"].get<std::string>();
    ctx_.setComponent(type);
    const TypeInfo* info = TypeRegistry::instance().find(type);
    if (!info || !info->create) ctx_.fail("unknown component type");

    Component* c = nullptr;
    if (override) {
        for (auto& existing : o.components_)
            if (&existing->typeInfo() == info) {
                c = existing.get();
                break;
            }
        if (!c) ctx_.fail("the template has no such component to override");
    } else {
        c = o.attach(info->create());
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        // "object" is an address only in an override; in a plain component it is looked up as a
        // field.
        if (it.key() == "type" || (override && it.key() == "object")) continue;
        ctx_.clearFields();
        ctx_.pushField(it.key());
        if (it.key() == "enabled") {
            FieldCodec<bool>::read(it.value(), c->enabled_, ctx_);
            continue;
        }
        const FieldInfo* f = info->field(it.key());
        if (!f) ctx_.fail("unknown field");
        // Fields are read into the concrete class; components derive from Component alone.
        try {
            f->read(c, it.value(), ctx_);
        } catch (const Json::exception& e) {
            ctx_.fail(e.what());
        }
    }
    ctx_.clearFields();
}

// Builds a complete copy of the template, applies the instance's own keys to its root, then the
// overrides, and last enters the copy in this file's path table.
Object* SceneBuilder::buildTemplateInstance(const Json& j, Object* parent, int depth) {
    std::string templateName;
    ctx_.pushField("template");
    FieldCodec<std::string>::read(j["template"], templateName, ctx_);
    const auto& enclosing = placement_.templates;
    // If A places B and B places A, the message ends in (A -> B -> A). Without this check the
    // nesting would run on to the depth limit and be reported as that instead.
    if (std::find(enclosing.begin(), enclosing.end(), templateName) != enclosing.end()) {
        std::string chain;
        for (const std::string& name : enclosing) chain += name + " -> ";
        ctx_.fail("template '" + templateName + "' places itself (" + chain + templateName + ")");
    }
    ctx_.clearFields();
    const Template* t = nullptr;
    try {
        t = &engine_.templates().get(templateName);
    } catch (const LoadError& e) {
        ctx_.fail("template '" + templateName + "' is broken: " + e.what());
    }
    std::vector<std::unique_ptr<Object>> copy;
    try {
        // The instance's depth carries over: placed at depth 3, the copy's root also counts as 3,
        // so nesting across templates shares one limit.
        copy = buildTemplate(engine_, *t, {enclosing, depth});
    } catch (const LoadError& e) {
        ctx_.fail("template '" + templateName + "' is broken: " + e.what());
    }
    Object* root = copy.front().get();
    for (auto& up : copy) staged_.push_back(std::move(up));
    if (parent) root->transform().setParent(&parent->transform(), false);

    std::string parentPath;
    // Walks upwards and puts each name in front: from Title below Window below Canvas it gives
    // "Title", "Window/Title", then "Canvas/Window/Title".
    for (Object* p = parent; p; p = p->parent())
        parentPath = p->name() + (parentPath.empty() ? "" : "/" + parentPath);
    std::string name = root->name();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        ctx_.clearFields();
        ctx_.pushField(key);
        if (key == "template" || key == "overrides") {
        } else if (key == "name") {
            FieldCodec<std::string>::read(it.value(), name, ctx_);
            root->setName(name);
        } else if (key == "tag") {
            FieldCodec<std::string>::read(it.value(), root->tag_, ctx_);
        } else if (key == "active") {
            FieldCodec<bool>::read(it.value(), root->activeSelf_, ctx_);
        } else if (key == "position") {
            glm::vec3 p;
            FieldCodec<glm::vec3>::read(it.value(), p, ctx_);
            root->transform().setLocalPosition(p);
        } else if (key == "rotation") {
            glm::quat q;
            FieldCodec<glm::quat>::read(it.value(), q, ctx_);
            root->transform().setLocalRotation(q);
        } else if (key == "scale") {
            glm::vec3 s;
            FieldCodec<glm::vec3>::read(it.value(), s, ctx_);
            root->transform().setLocalScale(s);
        } else {
            ctx_.fail("unknown key for a template instance");
        }
    }
    ctx_.clearFields();
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    ctx_.pushObject(path);
    if (j.contains("overrides")) {
        if (!j["overrides"].is_array()) ctx_.fail("\"overrides\" must be an array");
        // Read with the outer context, so references in overrides are paths in the placing file,
        // not in the template.
        for (auto& c : j["overrides"]) readComponent(overriddenObject(*root, c), c, true);
        ctx_.setComponent("");
    }
    ctx_.popObject();
    // Done after renaming, so the placing file reaches the copy's objects by the instance's name,
    // such as "Wolf (1)/Label".
    registerPaths(root, path);
    return root;
}

Object& SceneBuilder::overriddenObject(Object& root, const Json& override) {
    if (!override.is_object() || !override.contains("object")) return root;
    ctx_.clearFields();
    ctx_.pushField("object");
    if (!override["object"].is_string()) ctx_.fail("expected the path of an object inside the template");
    const std::string below = override["object"].get<std::string>();
    // An empty path is refused like an unknown one; the root is meant by leaving "object" out.
    Transform* t = below.empty() ? nullptr : root.transform().find(below);
    if (!t) ctx_.fail("the template has no object '" + below + "'");
    return *t->object();
}

void SceneBuilder::registerPaths(Object* o, const std::string& path) {
    if (!byPath_.count(path)) byPath_[path] = o;
    for (Transform* c : o->transform().children())
        registerPaths(c->object(), path + "/" + c->object()->name());
}

void SceneBuilder::resolve() {
    // Gives the context a lookup in this builder's table; an unknown path comes back as nullptr.
    ctx_.resolve([this](const std::string& path) -> Object* {
        auto it = byPath_.find(path);
        return it == byPath_.end() ? nullptr : it->second;
    });
}

}  // namespace vel
