/*
 * Runs the life of an object's components: attaching them, calling their hooks as the object turns
 * active or inactive, and passing messages to them. An object is active when its own flag and its
 * parent's effective state both are. A change settles the flags of the whole subtree before the
 * first hook runs. Hooks and operations may change the object they run on, so the loops here work
 * by index and check the state again as they go.
 */
#include "platform/Object.h"

#include <atomic>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Reflection.h"

namespace vel {

namespace {
std::atomic<unsigned long long> gNextObjectId{1};
std::atomic<unsigned long long> gNextComponentsRevision{1};
}  // namespace

Object::Object(Engine& engine, std::string name)
    : componentsRevision_(gNextComponentsRevision.fetch_add(1, std::memory_order_relaxed)),
      engine_(&engine),
      id_(gNextObjectId++),
      name_(std::move(name)) {}

void Object::componentsChanged() {
    componentsRevision_ = gNextComponentsRevision.fetch_add(1, std::memory_order_relaxed);
}

// The component stays in both lists, so indices held by a running loop remain valid;
// removeComponent is what takes it out.
void Object::markGone(Component& c) {
    c.destroyed_ = true;
    componentsChanged();
}

Object::~Object() {
    life_.end();
    // The components go while the rest of their object (name, tag, transform) is still whole.
    types_.clear();
    components_.clear();
}

Object* Object::parent() const {
    return transform_.parent() ? transform_.parent()->object() : nullptr;
}

// Only the root's flag counts: a kept child under a root that is not kept gives false.
bool Object::kept() const {
    const Object* o = this;
    while (o->parent()) o = o->parent();
    return o->keep_;
}

void Object::setTag(std::string tag) {
    std::string old = std::move(tag_);
    tag_ = std::move(tag);
    // The old tag goes along so that the engine can tell which entry changed. Outside the world
    // the tag is only stored.
    if (inWorld_) engine_->indexTag(this, old);
}

const TypeInfo* Object::typeOf(const Component* c) {
    return &c->typeInfo();
}

bool Object::isGone(const Component* c) {
    return c->destroyed_;
}

// The back pointers are set before any hook runs, since onCreate may use them. On an inactive
// object the hooks wait until it becomes active.
Component* Object::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->object_ = this;
    raw->engine_ = engine_;
    types_.push_back(&raw->typeInfo());
    components_.push_back(std::move(c));
    componentsChanged();
    if (activeInHierarchy_) componentBecameActive(*raw);
    return raw;
}

void Object::removeComponent(const Component* c) {
    for (size_t i = 0; i < components_.size(); ++i)
        if (components_[i].get() == c) {
            components_.erase(components_.begin() + static_cast<long>(i));
            // types_ runs parallel to components_, and getComponent reads both at the same index,
            // so both must lose the same entry.
            types_.erase(types_.begin() + static_cast<long>(i));
            componentsChanged();
            return;
        }
}

Component* Object::addComponent(const TypeInfo& type) {
    if (!type.create) return nullptr;
    return attach(type.create());
}

void Object::componentBecameActive(Component& c) {
    if (c.destroyed_) return;
    if (!c.created_) {
        // Set before the call, so that an onCreate which switches the object off and on does not
        // run a second time.
        c.created_ = true;
        c.onCreate();
        // onCreate may have deactivated the object or disabled itself.
        if (!activeInHierarchy_ || c.destroyed_) return;
    }
    if (c.enabled_ && !c.activeAndEnabled_) {
        // Also set before the hooks: if onEnable leads back here, the component is not registered
        // or enabled twice.
        c.activeAndEnabled_ = true;
        engine_->registerHooks(c);
        if (!c.started_) engine_->queueStart(c);
        c.onEnable();
    }
}

void Object::componentBecameInactive(Component& c) {
    // A component that was disabled gets no onDisable, but its routines are still stopped below.
    if (c.activeAndEnabled_) {
        c.activeAndEnabled_ = false;
        engine_->unregisterHooks(c);
        c.onDisable();
    }
    // Timed sequences end with their object's deactivation; delayed calls go on.
    engine_->scheduler().stopOwnedBy(&c, /*onlyRoutines=*/true);
}

void Object::setActive(bool active) {
    if (activeSelf_ == active) return;
    // Taken before activeSelf_ changes, so hierarchyChanged can compare old and new.
    bool was = activeInHierarchy_;
    activeSelf_ = active;
    hierarchyChanged(was);
}

void Object::reparented(bool wasActive) {
    ++engine_->hierarchyRevision_;
    hierarchyChanged(wasActive);
}

void Object::hierarchyChanged(bool wasActive) {
    // Outside the world activeInHierarchy_ stays false and no hooks run.
    if (!inWorld_) return;
    Object* p = parent();
    bool parentActive = p ? p->activeInHierarchy_ : true;
    if (wasActive == (activeSelf_ && parentActive)) {
        // This object did not change, but a re-parent may still need the flags refreshed.
        return;
    }
    refreshActive(parentActive);
}

// Parents are recorded before their children, so their hooks run first. An inactive child under a
// newly active parent does not change, and neither does anything below it.
void Object::collectChanges(bool parentActive, std::vector<std::pair<Object*, bool>>& changes) {
    bool now = activeSelf_ && parentActive;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        changes.push_back({this, now});
    }
    for (Transform* c : transform_.children()) c->object()->collectChanges(now, changes);
}

void Object::refreshActive(bool parentActive) {
    // First settle every flag in the subtree, then run hooks, so hooks see a consistent hierarchy.
    std::vector<std::pair<Object*, bool>> changes;
    collectChanges(parentActive, changes);
    for (auto& [o, nowActive] : changes)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            // For example, the first component's onCreate calls setActive(false): that nested call
            // has already handled the components, so the outer loop must not enable the rest.
            if (o->activeInHierarchy_ != nowActive) break;  // a hook flipped it again
            if (nowActive)
                o->componentBecameActive(*o->components_[i]);
            else
                o->componentBecameInactive(*o->components_[i]);
        }
}

void Object::sendMessage(const std::string& name, const Value& argument, bool requireReceiver) {
    bool received = false;
    // A receiver may destroy this object, after which the loop must not touch components_.
    Handle<Object> self(this);
    // Index loop: a receiver may add components.
    for (size_t i = 0; i < components_.size() && self; ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        if (const OperationInfo* op = c->typeInfo().operation(name)) {
            received = true;
            op->call(*c, argument);
        }
    }
    // name_ can be read here: if nothing received the message, no operation ran that could have
    // destroyed the object.
    if (!received && requireReceiver)
        Log::error("SendMessage " + name + " has no receiver on '" + name_ + "'");
}

void Object::broadcastMessage(const std::string& name, const Value& argument) {
    Handle<Object> self(this);
    sendMessage(name, argument);
    // The object's own receivers may have destroyed it, and its transform with it.
    if (!self) return;
    auto children = transform_.children();
    for (Transform* c : children) c->object()->broadcastMessage(name, argument);
}

}  // namespace vel
