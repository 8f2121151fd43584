#include "platform/animation/AnimationSystem.h"

#include <algorithm>
#include <memory>

#include "platform/Engine.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationState.h"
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
    if (a.system_ == this) return;
    if (a.system_) a.system_->remove(a);
    a.system_ = this;
    a.buildStates();
    for (auto& s : a.states_)
        if (s->enabled) takeIn(*s);
    if (!a.queue_.empty()) waitForQueue(a);
}

void AnimationSystem::remove(Animation& a) {
    if (a.system_ != this) return;
    for (auto& s : a.states_)
        if (s->slot_ != AnimationState::kNotPlaying) takeOut(*s);
    if (a.waiting_) {
        a.waiting_ = false;
        waiting_.erase(std::find(waiting_.begin(), waiting_.end(), &a));
    }
    a.system_ = nullptr;
}

void AnimationSystem::takeIn(AnimationState& s) {
    s.slot_ = static_cast<uint32_t>(playing_.size());
    playing_.push_back(&s);
}

void AnimationSystem::takeOut(AnimationState& s) {
    AnimationState* last = playing_.back();
    playing_[s.slot_] = last;
    last->slot_ = s.slot_;
    playing_.pop_back();
    s.slot_ = AnimationState::kNotPlaying;
}

void AnimationSystem::waitForQueue(Animation& a) {
    if (a.waiting_) return;
    a.waiting_ = true;
    waiting_.push_back(&a);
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
    // Stepping a state calls no game code and reads no other state, so the order of the walk (which
    // stops shuffle) is never seen. A state that stops hands its slot to the last one, stepped next.
    for (size_t i = 0; i < playing_.size();) {
        AnimationState& s = *playing_[i];
        s.owner_.advanceState(s, dt);
        if (i < playing_.size() && playing_[i] == &s) ++i;
    }
    // Queued clips start once the walk has stopped what was ahead of them in their layer.
    for (size_t i = 0; i < waiting_.size();) {
        Animation& a = *waiting_[i];
        a.startQueued();
        if (!a.queue_.empty()) {
            ++i;
            continue;
        }
        a.waiting_ = false;
        waiting_[i] = waiting_.back();
        waiting_.pop_back();
    }
    // Index loops over copies of the handles: a poser may enable or disable components.
    for (size_t i = 0; i < animators_.size(); ++i)
        if (Animator* a = animators_[i].get()) a->advance(dt);
    const auto posers = posers_;
    for (auto& p : posers)
        if (p.owner) p.apply();
}

}  // namespace vel
