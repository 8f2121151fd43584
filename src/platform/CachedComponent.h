#pragma once
// The first component of class T on an object, as Object::getComponent finds it, remembered
// between frames. It is looked up again only when the object's components have changed since
// (one was added, removed or destroyed), so a behaviour that needs a sibling every frame does not
// walk the object's component list every frame. Enabling or disabling changes nothing here, as it
// changes nothing for getComponent.
#include "platform/Object.h"

namespace vel {

template <class T>
class CachedComponent {
  public:
    T* get(const Object& object) const {
        if (&object != object_ || object.componentsRevision() != revision_) {
            object_ = &object;
            revision_ = object.componentsRevision();
            found_ = object.getComponent<T>();
        }
        return found_;
    }

  private:
    mutable const Object* object_ = nullptr;
    mutable unsigned long long revision_ = 0;
    mutable T* found_ = nullptr;
};

}  // namespace vel
