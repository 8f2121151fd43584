#include "platform/scene/Template.h"

#include <filesystem>

#include "platform/AssetName.h"
#include "platform/ReflectionBuilder.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneJson.h"

namespace vel {

TemplateLibrary::TemplateLibrary(Engine& engine, std::string assetsDir)
    : engine_(engine), dir_(std::move(assetsDir) + "/templates") {}

const Template& TemplateLibrary::get(const std::string& name) {
    auto it = cache_.find(name);
    if (it == cache_.end()) {
        auto t = std::make_unique<Template>();
        t->name_ = name;
        t->path_ = dir_ + "/" + name + ".json";
        if (!isAssetName(name) || name.find('/') != std::string::npos)
            throw LoadError("'" + name + "' is not a template name");
        // A name the file system refuses (too long, say) is a missing template, not a crash.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(t->path_, ec))
            throw LoadError(
                t->path_ + ": template '" + name + "' not found" +
                (ec && ec != std::errc::no_such_file_or_directory ? " (" + ec.message() + ")" : ""));
        t->json_ = std::make_shared<const Json>(readSceneJson(t->path_));
        it = cache_.emplace(name, std::move(t)).first;
    }
    Template& t = *it->second;
    if (!t.validated_ && !t.validating_) {
        // Build it once, unseen, so that a broken template fails when the scene loads rather than
        // in the middle of a fight. A template may name itself (a respawner); that is not a loop.
        t.validating_ = true;
        try {
            SceneBuilder::buildTemplate(engine_, t);
        } catch (...) {
            t.validating_ = false;
            cache_.erase(name);
            throw;
        }
        t.validating_ = false;
        t.validated_ = true;
    }
    return t;
}

void FieldCodec<TemplateRef>::read(const Json& j, TemplateRef& out, LoadContext& ctx) {
    if (j.is_null()) {
        out.target = nullptr;
        return;
    }
    if (!j.is_string()) ctx.fail("expected a template name");
    if (!ctx.templates()) ctx.fail("templates cannot be used here");
    try {
        out.target = &ctx.templates()->get(j.get<std::string>());
    } catch (const LoadError& e) {
        ctx.fail("template '" + j.get<std::string>() + "' is broken: " + e.what());
    }
}

}  // namespace vel
