#include "platform/animation/AnimationSystem.h"

#include <algorithm>
#include <memory>

#include "platform/Engine.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"

namespace vel {

namespace {
template <class T>
void addOnce(std::vector<Handle<T>>& list, T& item) {
    for (auto& h : list)
        if (h.get() == &item) return;
    list.push_back(Handle<T>(&item));
}
template <class T>
void removeItem(std::vector<Handle<T>>& list, T& item) {
    list.erase(std::remove_if(list.begin(), list.end(), [&](auto& h) { return !h || h.get() == &item; }),
               list.end());
}
}  // namespace

AnimationSystem& AnimationSystem::of(Engine& engine) {
    if (auto* s = engine.system<AnimationSystem>()) return *s;
    return engine.addSystem(std::make_unique<AnimationSystem>());
}

void AnimationSystem::add(Animation& a) {
    addOnce(animations_, a);
}
void AnimationSystem::remove(Animation& a) {
    removeItem(animations_, a);
}
void AnimationSystem::add(Animator& a) {
    addOnce(animators_, a);
}
void AnimationSystem::remove(Animator& a) {
    removeItem(animators_, a);
}

void AnimationSystem::addPoser(Component& owner, std::function<void()> apply) {
    removePoser(owner);
    posers_.push_back({Handle<Component>(&owner), std::move(apply)});
}

void AnimationSystem::removePoser(Component& owner) {
    posers_.erase(std::remove_if(posers_.begin(), posers_.end(),
                                 [&](auto& p) { return !p.owner || p.owner.get() == &owner; }),
                  posers_.end());
}

void AnimationSystem::advance(float dt) {
    // Index loops over copies of the handles: stepping an animation never calls game code, but a
    // poser may enable or disable components.
    for (size_t i = 0; i < animations_.size(); ++i)
        if (Animation* a = animations_[i].get()) a->advance(dt);
    for (size_t i = 0; i < animators_.size(); ++i)
        if (Animator* a = animators_[i].get()) a->advance(dt);
    const auto posers = posers_;
    for (auto& p : posers)
        if (p.owner) p.apply();
}

}  // namespace vel
