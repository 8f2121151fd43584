/*
 * Tracks the reading position as stacks of names and stores references to be resolved later. Each
 * stored reference carries its position as text, so an error found in resolve still points to the
 * place that asked for it.
 */
#include "platform/LoadContext.h"

#include "platform/Object.h"

namespace vel {

std::string LoadContext::where() const {
    std::string w = file_;
    if (!objects_.empty()) w += ", object '" + objects_.back() + "'";
    if (!component_.empty()) w += ", component " + component_;
    if (!fields_.empty()) {
        std::string path;
        for (auto& f : fields_) path += (path.empty() ? "" : ".") + f;
        w += ", field '" + path + "'";
    }
    // Indices follow the whole field path, whatever level they belong to: fields a and b with
    // index 2 read as 'a.b'[2].
    for (int i : indices_) w += "[" + std::to_string(i) + "]";
    return w;
}

void LoadContext::fail(const std::string& what) const {
    throw LoadError(where() + ": " + what);
}

void LoadContext::deferObject(const std::string& path, std::function<void(Object*)> set) {
    pending_.push_back({where(), path, std::move(set), {}, {}});
}

void LoadContext::deferComponent(const std::string& path, std::function<Component*(Object*)> pick,
                                 std::function<void(Component*)> set) {
    pending_.push_back({where(), path, {}, std::move(pick), std::move(set)});
}

void LoadContext::resolve(const std::function<Object*(const std::string&)>& find) {
    // The list is moved out first, so a setter that defers another reference adds to a fresh list,
    // not the one being walked.
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& p : pending) {
        Object* o = find(p.path);
        if (!o) throw LoadError(p.where + ": no object at path '" + p.path + "'");
        // Only deferObject fills setObject, so this tells the two kinds apart.
        if (p.setObject) {
            p.setObject(o);
            continue;
        }
        Component* c = p.pick(o);
        if (!c) throw LoadError(p.where + ": object '" + p.path + "' has no component of the needed type");
        p.setComponent(c);
    }
}

}  // namespace vel
