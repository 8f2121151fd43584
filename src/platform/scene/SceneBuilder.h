#pragma once
// Builds objects from scene and template descriptions, unseen by the world: every field is read
// and every reference resolved before anything is placed, so a broken file changes nothing.
//
// One object description:
//   { "name": "Wolf", "tag": "Enemy", "active": true,
//     "position": [0, 0, 5], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "components": [ { "type": "StatusC", "enabled": true, "health": 100 } ],
//     "children": [ ... ] }
// or an instance of a template with its own name, transform and field overrides:
//   { "template": "Wolf", "name": "Wolf (1)", "position": [3, 0, 9],
//     "overrides": [ { "type": "StatusC", "health": 50 },
//                    { "object": "Label", "type": "Text", "text": "Wolf" } ] }
// An override with "object" is for the component of that object inside the template ("Label",
// "Window/Title"); without it, for the instance's root.
// References to objects are paths from a root object of the same file: "Canvas/StartPanel".
//
// A scene's list of root objects may take one in from a part file of its own, so that each level
// of the gameplay scene lives in a file of its own:
//   { "include": "levels/Level01" }        (assets/levels/Level01.json, one object description)
// The part is built as if written in its place: its references are scene paths ("HUD/Mission/Icon1")
// and the scene's references reach into it. Errors name the part's file.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/LoadContext.h"

namespace vel {

class Engine;
class Object;
class Template;

class SceneBuilder {
  public:
    // Objects nest at most this deep, counting the objects that placed templates bring along.
    static constexpr int kMaxObjectDepth = 64;

    SceneBuilder(Engine& engine, LoadContext& ctx) : engine_(engine), ctx_(ctx) {}

    // The root objects of a scene file ({"objects": [...]}), built and resolved.
    std::vector<std::unique_ptr<Object>> buildScene(const nlohmann::json& scene);
    // One copy of a template, built and resolved; the root is first.
    static std::vector<std::unique_ptr<Object>> buildTemplate(Engine& engine, const Template& t);

  private:
    // The templates whose copies enclose what is being built, outermost first: a template that
    // places itself, directly or through others, is refused with this chain in the message.
    struct Placement {
        std::vector<std::string> templates;
        int depth = 0;  // objects above the one being built
    };
    static std::vector<std::unique_ptr<Object>> buildTemplate(Engine& engine, const Template& t,
                                                              Placement placement);
    Object* buildObject(const nlohmann::json& j, Object* parent, const std::string& parentPath, int depth);
    Object* buildTemplateInstance(const nlohmann::json& j, Object* parent, int depth);
    Object* buildInclude(const nlohmann::json& j);
    void readComponent(Object& o, const nlohmann::json& j, bool override);
    // The object of a template instance an override is for: the root, or the one at its "object" path.
    Object& overriddenObject(Object& root, const nlohmann::json& override);
    void registerPaths(Object* o, const std::string& path);
    void resolve();

    Engine& engine_;
    LoadContext& ctx_;
    Placement placement_;
    std::vector<std::unique_ptr<Object>> staged_;
    std::unordered_map<std::string, Object*> byPath_;
};

}  // namespace vel
