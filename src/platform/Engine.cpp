// Objects: creation, placement in the world, tags, finding, destruction.
#include "platform/Engine.h"

#include <algorithm>
#include <unordered_set>

#include "platform/Log.h"
#include "platform/Reflection.h"
#include "platform/scene/SceneCatalogue.h"
#include "platform/scene/Template.h"

namespace vel {

Engine::Engine(EngineConfig config, ProgressStore& store)
    : config_(std::move(config)),
      store_(store),
      scheduler_(*this),
      catalogue_(std::make_unique<SceneCatalogue>(config_.assetsDir)),
      templates_(std::make_unique<TemplateLibrary>(*this, config_.assetsDir)) {
    time_.fixedDeltaTime = config_.fixedDeltaTime;
}

Engine::~Engine() {
    // Objects leave while the systems they registered with still exist.
    shuttingDown_ = true;
    // rootObjects() returns a list of its own, so objects_ can shrink while this loop deletes.
    // Calls to destroy() made by hooks meanwhile are dropped, since shuttingDown_ is set.
    for (Object* root : rootObjects()) destroyImmediate(root);
    objects_.clear();
    systemsByType_.clear();
    systems_.clear();
}

Object* Engine::createObject(const std::string& name, Object* parent) {
    std::vector<std::unique_ptr<Object>> built;
    built.push_back(std::make_unique<Object>(*this, name));
    Object* o = built.back().get();
    // The parent is set first, so adopt() sees it and brings the new object up under the parent's
    // active state.
    if (parent) o->transform().setParent(&parent->transform(), false);
    adopt(built);
    return o;
}

// Takes ownership of the built objects and leaves built empty. A root here is any object whose
// parent is not in the batch, so one without a parent and one hung under an existing object both
// count.
void Engine::adopt(std::vector<std::unique_ptr<Object>>& built) {
    std::unordered_set<Object*> batch;
    for (auto& up : built) batch.insert(up.get());
    std::vector<Object*> roots;  // subtree roots of this batch, in file order
    for (auto& up : built) {
        Object* o = up.get();
        o->inWorld_ = true;
        byTag_[o->tag_].push_back(o);
        if (!batch.count(o->parent())) roots.push_back(o);
        objects_.push_back(std::move(up));
    }
    built.clear();
    // Creation and enable hooks run once every object of the batch is in the world, so that a
    // component can find its siblings and children while it is created.
    for (Object* r : roots) {
        Object* p = r->parent();
        r->refreshActive(p ? p->activeInHierarchy() : true);
    }
}

void Engine::keepAcrossLoads(Object* object) {
    if (!object) return;
    Object* root = object;
    while (root->parent()) root = root->parent();
    root->keep_ = true;
}

// Call this after tag_ has changed: the new list is chosen from the object itself, the old one
// from oldTag.
void Engine::indexTag(Object* o, const std::string& oldTag) {
    auto& oldList = byTag_[oldTag];
    oldList.erase(std::remove(oldList.begin(), oldList.end(), o), oldList.end());
    byTag_[o->tag_].push_back(o);
}

Object* Engine::findWithTag(const std::string& tag) const {
    auto it = byTag_.find(tag);
    if (it == byTag_.end()) return nullptr;
    for (Object* o : it->second)
        if (o->activeInHierarchy()) return o;
    return nullptr;
}

std::vector<Object*> Engine::findAllWithTag(const std::string& tag) const {
    std::vector<Object*> out;
    auto it = byTag_.find(tag);
    if (it == byTag_.end()) return out;
    for (Object* o : it->second)
        if (o->activeInHierarchy()) out.push_back(o);
    return out;
}

// Unlike findAllWithTag, this includes inactive objects and returns the live list, which changes
// as objects are tagged, created or destroyed. An unknown tag gets an empty list added to byTag_.
const std::vector<Object*>& Engine::taggedObjects(const std::string& tag) const {
    return byTag_[tag];
}

Object* Engine::find(const std::string& name) const {
    for (auto& o : objects_)
        if (o->activeInHierarchy() && o->name() == name) return o.get();
    return nullptr;
}

Object* Engine::findIncludingInactive(const std::string& name) const {
    for (auto& o : objects_)
        if (o->name() == name) return o.get();
    return nullptr;
}

std::vector<Object*> Engine::rootObjects() const {
    std::vector<Object*> out;
    for (auto& o : objects_)
        if (!o->parent()) out.push_back(o.get());
    return out;
}

// ---- destruction ----

void Engine::destroy(Object* object, float delay) {
    if (!object || shuttingDown_) return;
    if (delay > 0.0f) {
        // A delayed request does not set destroyRequested_, so an earlier destroy() still goes
        // through; the handle is then found empty and the entry dropped.
        delayedDestroys_.push_back({Handle<Object>(object), time_.time + delay});
        return;
    }
    if (object->destroyRequested_) return;
    object->destroyRequested_ = true;
    destroyQueue_.push_back(Handle<Object>(object));
}

void Engine::destroy(Component* component) {
    if (!component || shuttingDown_) return;
    componentDestroyQueue_.push_back(Handle<Component>(component));
}

void Engine::destroyImmediate(Object* object) {
    if (!object) return;
    deleteObjectTree(object);
    compactHookLists();
}

void Engine::processDestruction() {
    // The index moves on only past an entry that stays, since an erase shifts the next one into
    // its place.
    for (size_t i = 0; i < delayedDestroys_.size();) {
        auto& d = delayedDestroys_[i];
        if (!d.object) {
            delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
        } else if (time_.time + 1e-6 >= d.at) {
            // The margin of 1e-6 lets an entry through when rounding leaves the clock just short
            // of its time. destroy() only queues the object, and the loop below deletes it in this
            // same call.
            destroy(d.object.get());
            delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    // Destruction hooks may destroy more; those go in the same pass.
    while (!componentDestroyQueue_.empty() || !destroyQueue_.empty()) {
        // The queue is moved out before it is walked, so hooks can queue more without disturbing
        // the loop; the outer while picks those up.
        auto components = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& h : components) {
            Component* c = h.get();
            if (!c || c->destroyed_) continue;
            Object& o = c->object();
            // The order matters: the component is switched off and marked gone, its routines stop,
            // then onDestroy runs while it still exists, and removal comes last.
            o.componentBecameInactive(*c);
            o.markGone(*c);
            scheduler_.stopOwnedBy(c);
            if (c->created_) c->onDestroy();
            o.removeComponent(c);
        }
        auto objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& h : objects)
            if (Object* o = h.get()) deleteObjectTree(o);
    }
}

void Engine::deleteObjectTree(Object* object) {
    // Collect the subtree first: hooks must not see half-deleted children.
    std::vector<Object*> tree;
    std::vector<Object*> stack{object};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        // An object is listed before its children, which the reversal further down relies on.
        tree.push_back(o);
        for (Transform* c : o->transform().children()) stack.push_back(c->object());
    }
    // With the whole tree flagged first, a hook that calls destroy() without a delay on one of
    // these objects adds nothing to the queue.
    for (Object* o : tree) o->destroyRequested_ = true;
    for (Object* o : tree) {
        // The size is read again each round, so a component added by a hook to this object is also
        // taken down.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.destroyed_) continue;
            o->componentBecameInactive(c);
            o->markGone(c);
            scheduler_.stopOwnedBy(&c);
            if (c.created_) c.onDestroy();
        }
    }
    // Systems are told after the hooks of the whole tree have run, while its objects still exist.
    for (size_t i = 0; i < systems_.size(); ++i)
        for (Object* o : tree) systems_[i]->objectDestroyed(*o);
    if (Object* p = object->parent()) p->transform().detachChild(&object->transform());
    object->transform().parent_ = nullptr;
    object->transform().markDirty();
    for (Object* o : tree) {
        auto& list = byTag_[o->tag_];
        list.erase(std::remove(list.begin(), list.end(), o), list.end());
        o->inWorld_ = false;
    }
    // Delete children before parents so each transform's children stay valid until then.
    std::reverse(tree.begin(), tree.end());
    for (Object* o : tree) {
        auto it = std::find_if(objects_.begin(), objects_.end(), [o](auto& p) { return p.get() == o; });
        if (it != objects_.end()) {
            // Taken out of objects_ first, so the list no longer holds the object when its
            // destructor runs. Its children were deleted in earlier rounds, so the pointers to
            // them are cleared before that.
            std::unique_ptr<Object> doomed = std::move(*it);
            objects_.erase(it);
            doomed->transform().children_.clear();
        }
    }
}

// ---- hook lists ----

EnabledSet& Engine::enabledSet(std::type_index type, EnabledSet::Matches matches) const {
    auto it = enabledSets_.find(type);
    if (it != enabledSets_.end()) return *it->second;
    // The first request for a type scans the world once; from then on registerHooks and
    // unregisterHooks keep the set current.
    auto set = std::make_unique<EnabledSet>(matches);
    for (auto& o : objects_)
        for (auto& c : o->components_)
            if (c->activeAndEnabled_) set->add(*c);
    EnabledSet& ref = *set;
    // Plain pointers will do, because the map owns each set through a unique_ptr and the set stays
    // put when the map grows.
    enabledSetList_.push_back(&ref);
    enabledSets_.emplace(type, std::move(set));
    return ref;
}

void Engine::registerHooks(Component& c) {
    for (EnabledSet* set : enabledSetList_) set->add(c);
    // One not started yet joins the frame loop at its first activation.
    if (c.started_) joinHookLists(c);
}

// The hook lists hold started components only, so the frame loop walks them without a check.
void Engine::joinHookLists(Component& c) {
    unsigned hooks = c.typeInfo().hooks;
    static constexpr unsigned kBits[kListCount] = {kHookUpdate, kHookLateUpdate, kHookFixedUpdate, kHookGui};
    for (int l = 0; l < kListCount; ++l) {
        if (!(hooks & kBits[l]) || c.slots_[l] >= 0) continue;
        c.slots_[l] = static_cast<int>(hooks_[l].size());
        hooks_[l].push_back(&c);
    }
}

void Engine::unregisterHooks(Component& c) {
    for (EnabledSet* set : enabledSetList_) set->remove(c);
    for (int l = 0; l < kListCount; ++l) {
        if (c.slots_[l] < 0) continue;
        // The entry is emptied, not erased, so a walk in progress keeps its positions;
        // compactHookLists closes the gap later.
        hooks_[l][static_cast<size_t>(c.slots_[l])] = nullptr;
        c.slots_[l] = -1;
        hookListsDirty_ = true;
    }
}

// Closes the gaps and keeps the order: [A, empty, C] becomes [A, C], and C's slot goes from 2 to
// 1. Slots must follow their entries, or unregisterHooks would empty another component's place.
// Entries move, so no walk may be under way.
void Engine::compactHookLists() {
    if (!hookListsDirty_) return;
    hookListsDirty_ = false;
    for (int l = 0; l < kListCount; ++l) {
        auto& list = hooks_[l];
        size_t w = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            if (!list[r]) continue;
            list[w] = list[r];
            list[w]->slots_[l] = static_cast<int>(w);
            ++w;
        }
        list.resize(w);
    }
}

void Engine::queueStart(Component& c) {
    if (c.pendingStart_) return;
    c.pendingStart_ = true;
    pendingStarts_.push_back(Handle<Component>(&c));
}

void Engine::flushStarts() {
    // A start may spawn more objects; their starts run in the same flush.
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i].get();
        if (!c) continue;
        if (!c->activeAndEnabled_ || c->started_) {
            // Disabled again before its first step: it starts when next enabled.
            c->pendingStart_ = false;
            continue;
        }
        c->pendingStart_ = false;
        c->started_ = true;
        // Joined before onStart, so a component that disables itself there is taken out of the
        // lists again.
        joinHookLists(*c);
        c->onStart();
    }
    pendingStarts_.clear();
}

namespace {
// One walk per hook, the hook fixed at compile time so each call is a plain virtual call.
// Components enabled during the walk joined past `count` and wait for the next one.
template <void (Component::*Hook)()>
void walkHooks(const std::vector<Component*>& hooks) {
    const size_t count = hooks.size();
    // Indexed, since a hook may add entries and move the vector's storage; emptied entries are
    // skipped.
    for (size_t i = 0; i < count; ++i)
        if (Component* c = hooks[i]) (c->*Hook)();
}
}  // namespace

void Engine::runHookList(HookList list) {
    using Walk = void (*)(const std::vector<Component*>&);
    // The order has to match HookList and the bits in joinHookLists.
    static constexpr Walk kWalks[kListCount] = {
        walkHooks<&Component::onUpdate>, walkHooks<&Component::onLateUpdate>,
        walkHooks<&Component::onFixedUpdate>, walkHooks<&Component::onGui>};
    kWalks[list](hooks_[list]);
}

void Engine::setApplicationPaused(bool paused) {
    // Handles are collected first, because a receiver may create or destroy objects. One disabled
    // by an earlier receiver is still told.
    std::vector<Handle<Component>> receivers;
    for (auto& o : objects_)
        for (auto& c : o->components_)
            if (c->activeAndEnabled_) receivers.emplace_back(c.get());
    for (auto& h : receivers)
        if (Component* c = h.get()) c->onApplicationPause(paused);
}

}  // namespace vel
