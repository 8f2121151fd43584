#pragma once
// One reflection table per component class: how to create it, its designer-set fields (read by the
// scene loader) and its operations callable by name (messages and button bindings).
//
// Declare in the class body:   VEL_COMPONENT(StatusC)
// Fill the table in the .cpp:  VEL_REFLECT(StatusC) { r.field("health", &StatusC::health); r.op("Heal",
// &StatusC::Heal); } (the builder lives in platform/ReflectionBuilder.h, included only by .cpp files).
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/Value.h"

namespace vel {

class Component;
class LoadContext;

// Which per-frame hooks a class overrides, so the frame loop only walks components that need it.
enum HookBits : unsigned {
    kHookUpdate = 1u << 0,
    kHookLateUpdate = 1u << 1,
    kHookFixedUpdate = 1u << 2,
    kHookGui = 1u << 3,
};

struct FieldInfo {
    std::string name;
    std::function<void(void* instance, const nlohmann::json& value, LoadContext& ctx)> read;
};

struct OperationInfo {
    std::string name;
    std::function<void(Component& target, const Value& argument)> call;
    bool takesArgument = false;
};

struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;  // empty for records
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    unsigned hooks = 0;

    const FieldInfo* field(const std::string& n) const;
    const OperationInfo* operation(const std::string& n) const;
};

class TypeRegistry {
  public:
    static TypeRegistry& instance();
    void add(const TypeInfo* type);
    const TypeInfo* find(const std::string& name) const;
    std::vector<std::string> names() const;

  private:
    std::vector<const TypeInfo*> types_;
};

}  // namespace vel

#define VEL_COMPONENT(Class)                           \
  public:                                              \
    static const ::vel::TypeInfo& staticType();        \
    const ::vel::TypeInfo& typeInfo() const override { \
        return staticType();                           \
    }
