#pragma once
// An object in a scene: name, tag, active state, transform and components. Objects are owned by
// the engine; hold them through Handle<Object>.
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Handle.h"
#include "platform/Transform.h"
#include "platform/Value.h"

namespace vel {

class Component;
class Engine;
struct TypeInfo;

// Laid out for the frame's walks over a crowd: the components' revision and the local placement
// share the first cache line (a behaviour that checks its cached siblings reads its transform
// anyway), the active flags and the component lists another, the rest comes after.
class alignas(64) Object {
  public:
    Object(Engine& engine, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Engine& engine() const { return *engine_; }
    LifeToken& lifeToken() { return life_; }
    unsigned long long id() const { return id_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool compareTag(const std::string& tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Runs creation, enable and disable hooks of this object and its children as they change state.
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Object* parent() const;

    // Adds a component; on an active object its creation and enable hooks run at once.
    template <class T>
    T* addComponent() {
        return static_cast<T*>(attach(std::make_unique<T>()));
    }
    Component* addComponent(const TypeInfo& type);

    template <class T>
    T* getComponent() const {
        for (size_t i = 0; i < components_.size(); ++i)
            if (T* t = as<T>(components_[i].get(), types_[i]); t && !isGone(components_[i].get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (size_t i = 0; i < components_.size(); ++i)
            if (T* t = as<T>(components_[i].get(), types_[i]); t && !isGone(components_[i].get()))
                out.push_back(t);
        return out;
    }
    // `c` as a T, or nullptr. Whether a class is a T is worked out once per class (the frame loop
    // is single-threaded), so a lookup costs a few pointer compares instead of a cast per component.
    template <class T>
    static T* as(Component* c) {
        return as<T>(c, typeOf(c));
    }
    template <class T>
    static T* as(Component* c, const TypeInfo* type);
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the operation `name` on every component of this object that has one. With
    // requireReceiver, a message nobody takes is logged as an error.
    void sendMessage(const std::string& name, const Value& argument = {}, bool requireReceiver = false);
    // The same for this object and all its descendants.
    void broadcastMessage(const std::string& name, const Value& argument = {});

    bool destroyRequested() const { return destroyRequested_; }
    bool kept() const;  // survives scene loads
    // Changes whenever a component is added, removed or destroyed: what getComponent finds may then
    // be different. Never repeats, not even across objects.
    unsigned long long componentsRevision() const { return componentsRevision_; }

    static bool isGone(const Component* c);
    static const TypeInfo* typeOf(const Component* c);

  private:
    friend class Engine;
    friend class World;
    friend class Transform;
    friend class Component;
    friend class SceneBuilder;
    Component* attach(std::unique_ptr<Component> c);
    void hierarchyChanged(bool wasActive);
    void reparented(bool wasActive);  // hierarchyChanged, after a new parent
    void refreshActive(bool parentActive);
    void collectChanges(bool parentActive, std::vector<std::pair<Object*, bool>>& changes);
    void componentBecameActive(Component& c);
    void componentBecameInactive(Component& c);
    // Marks a component destroyed: lookups pass over it from now on.
    void markGone(Component& c);
    void componentsChanged();

    void removeComponent(const Component* c);

    unsigned long long componentsRevision_;
    Transform transform_{this};
    Engine* engine_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // false until the object is placed in the world
    bool inWorld_ = false;
    bool destroyRequested_ = false;
    bool keep_ = false;
    std::vector<const TypeInfo*> types_;                  // of components_, index by index
    std::vector<std::unique_ptr<Component>> components_;  // deleted first, see ~Object
    LifeToken life_;
    unsigned long long id_;
    std::string name_;
    std::string tag_ = "Untagged";
};

template <class T>
T* Object::as(Component* c, const TypeInfo* type) {
    if constexpr (std::is_base_of_v<Component, T>) {
        static std::vector<std::pair<const TypeInfo*, bool>> known;
        for (const auto& [k, yes] : known)
            if (k == type) return yes ? static_cast<T*>(c) : nullptr;
        T* t = dynamic_cast<T*>(c);
        known.emplace_back(type, t != nullptr);
        return t;
    } else {
        return dynamic_cast<T*>(c);
    }
}

template <class T>
T* Object::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (Transform* c : transform_.children())
        if (T* t = c->object()->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Object::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : getComponents<T>()) out.push_back(t);
    for (Transform* c : transform_.children())
        for (T* t : c->object()->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* Object::getComponentInParent() const {
    for (const Object* o = this; o; o = o->parent())
        if (T* t = o->getComponent<T>()) return t;
    return nullptr;
}

}  // namespace vel
