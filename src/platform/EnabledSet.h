#pragma once
// The enabled components of one kind (a class and everything derived from it) on active objects,
// kept up to date as components are enabled and disabled, so that what the game looks up every
// frame (cameras, lights, the scene's render settings, terrains) is a walk of a short list instead
// of a scan of the whole scene. Components are kept in the order their objects were created, and
// within one object in the order the components were added, as a scene scan would find them.
#include <cstddef>
#include <vector>

namespace vel {

class Component;
struct TypeInfo;

class EnabledSet {
  public:
    using Matches = bool (*)(const Component&);
    explicit EnabledSet(Matches matches) : matches_(matches) {}

    // Whether components of this class belong here; one cast per class, then remembered.
    bool matches(const Component& c);
    void add(Component& c);
    void remove(Component& c);
    const std::vector<Component*>& items() const { return items_; }

  private:
    Matches matches_;
    std::vector<std::pair<const TypeInfo*, bool>> known_;
    std::vector<Component*> items_;
};

// The members of an EnabledSet seen as T.
template <class T>
class EnabledRange {
  public:
    class Iterator {
      public:
        explicit Iterator(Component* const* at) : at_(at) {}
        T* operator*() const { return static_cast<T*>(*at_); }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        bool operator!=(const Iterator& o) const { return at_ != o.at_; }
        bool operator==(const Iterator& o) const { return at_ == o.at_; }

      private:
        Component* const* at_;
    };
    explicit EnabledRange(const std::vector<Component*>& items) : items_(&items) {}
    Iterator begin() const { return Iterator(items_->data()); }
    Iterator end() const { return Iterator(items_->data() + items_->size()); }
    size_t size() const { return items_->size(); }
    bool empty() const { return items_->empty(); }
    T* front() const { return empty() ? nullptr : static_cast<T*>(items_->front()); }

  private:
    const std::vector<Component*>* items_;
};

}  // namespace vel
