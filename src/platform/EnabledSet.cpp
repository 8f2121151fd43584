/*
 * Keeps a sorted list of matching components. Both add and remove ask matches() first, so
 * components of other classes cost only a look at the remembered answers.
 */
#include "platform/EnabledSet.h"

#include <algorithm>

#include "platform/Component.h"

namespace vel {

namespace {

// Where a component sits in scene order: its object's creation, then its place on the object.
bool before(const Component* a, const Component* b) {
    if (a == b) return false;
    const Object& oa = a->object();
    const Object& ob = b->object();
    if (oa.id() != ob.id()) return oa.id() < ob.id();
    // Equal ids mean the same object, so whichever component comes first in its list goes first.
    for (const auto& c : oa.components()) {
        if (c.get() == a) return true;
        if (c.get() == b) return false;
    }
    return false;
}

}  // namespace

bool EnabledSet::matches(const Component& c) {
    const TypeInfo* type = &c.typeInfo();
    for (const auto& [known, yes] : known_)
        if (known == type) return yes;
    const bool yes = matches_(c);
    known_.emplace_back(type, yes);
    return yes;
}

void EnabledSet::add(Component& c) {
    if (!matches(c)) return;
    // The binary search relies on items_ staying sorted by before(); it also finds a component
    // already present, which is not added twice.
    auto at = std::lower_bound(items_.begin(), items_.end(), &c, before);
    if (at != items_.end() && *at == &c) return;
    items_.insert(at, &c);
}

void EnabledSet::remove(Component& c) {
    if (!matches(c)) return;
    auto it = std::find(items_.begin(), items_.end(), &c);
    if (it != items_.end()) items_.erase(it);
}

}  // namespace vel
