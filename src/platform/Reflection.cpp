/*
 * Finds fields, operations and component types by exact name with linear scans that give null on a
 * miss, and fills an instance from a JSON object by matching its keys to field entries.
 */
#include "platform/Reflection.h"

#include <algorithm>

#include "platform/ReflectionBuilder.h"

namespace vel {

const FieldInfo* TypeInfo::field(const std::string& n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::operation(const std::string& n) const {
    for (auto& o : operations)
        if (o.name == n) return &o;
    return nullptr;
}

TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::add(const TypeInfo* type) {
    // The first type under a name stays; a later one is ignored.
    if (!find(type->name)) types_.push_back(type);
}

const TypeInfo* TypeRegistry::find(const std::string& name) const {
    for (const TypeInfo* t : types_)
        if (t->name == name) return t;
    return nullptr;
}

std::vector<std::string> TypeRegistry::names() const {
    std::vector<std::string> out;
    for (const TypeInfo* t : types_) out.push_back(t->name);
    std::sort(out.begin(), out.end());
    return out;
}

// Fields whose keys are absent from the JSON keep the values they had.
void readRecordFields(const std::vector<FieldInfo>& fields, void* instance, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) ctx.fail("expected an object with named fields");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* f = nullptr;
        // No early exit, so the last match wins: a class's own field beats a base field of the
        // same name, which base() puts in front.
        for (auto& candidate : fields)
            if (candidate.name == it.key()) f = &candidate;
        ctx.pushField(it.key());
        if (!f) ctx.fail("unknown field");
        f->read(instance, it.value(), ctx);
        ctx.popField();
    }
}

}  // namespace vel
