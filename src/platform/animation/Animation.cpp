/*
 * Keeps one state per named clip and decides which of them play, at what time and with what
 * weight. States are built from the clip list on first use and then looked up by name. The play,
 * fade and queue calls change states at once or leave an entry waiting; advance() then moves each
 * playing state on, ends finished fades and clips, and starts queued clips whose layer has become
 * free. start() and stopState() keep the enabled flag, the playing_ bit and the system's slot in
 * step, so starting or stopping a state should go through them.
 */
#include "platform/animation/Animation.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ReflectionBuilder.h"
#include "platform/animation/AnimationSystem.h"

namespace vel {

// These strings are the keys of the component's scene data, so renaming one cuts off scenes that
// use the old key.
VEL_REFLECT(Animation) {
    r.field("clips", &Animation::clips)
        .field("clip", &Animation::clip)
        .field("playAutomatically", &Animation::playAutomatically)
        .field("wrapMode", &Animation::wrapMode);
}

// ---- states ----

void Animation::buildStates() const {
    // Runs once: an entry put straight into clips after this gets no state, while addClip() makes
    // one.
    if (built_) return;
    built_ = true;
    auto* self = const_cast<Animation*>(this);
    for (const AnimationClip& c : clips) {
        if (c.name.empty()) continue;  // an empty slot in the designer's list
        // Of several clips with the same name, the first gets the state.
        auto it = std::find_if(states_.begin(), states_.end(), [&](auto& s) { return s->name() == c.name; });
        if (it == states_.end()) self->addState(c);
    }
}

AnimationState& Animation::addState(const AnimationClip& clip) {
    auto s = std::make_unique<AnimationState>(*this, clip);
    // The index is also the state's bit in playing_, so states must not be reordered or removed.
    s->index_ = static_cast<uint32_t>(states_.size());
    states_.push_back(std::move(s));
    return *states_.back();
}

namespace {
constexpr size_t kMaskedStates = 64;

// The playing states among the first 64 by their bits, in order; any further ones by their flag.
template <class Visit>
void forEachPlaying(uint64_t playing, const std::vector<std::unique_ptr<AnimationState>>& states,
                    Visit visit) {
    // Each step clears the lowest set bit: 0b1010 visits index 1, then 3. The loop works on a
    // copy, so the visitor may stop the state it is given.
    for (uint64_t bits = playing; bits != 0; bits &= bits - 1) visit(*states[std::countr_zero(bits)]);
    for (size_t i = kMaskedStates; i < states.size(); ++i)
        if (states[i]->enabled) visit(*states[i]);
}
}  // namespace

AnimationState* Animation::state(const std::string& name) {
    buildStates();
    for (auto& s : states_)
        if (s->name() == name) return s.get();
    return nullptr;
}

const AnimationState* Animation::state(const std::string& name) const {
    return const_cast<Animation*>(this)->state(name);
}

const std::vector<std::unique_ptr<AnimationState>>& Animation::states() const {
    buildStates();
    return states_;
}

void Animation::playingStates(std::vector<const AnimationState*>& out) const {
    buildStates();
    forEachPlaying(playing_, states_, [&](const AnimationState& s) { out.push_back(&s); });
}

AnimationState& Animation::addClip(const AnimationClip& newClip) {
    buildStates();
    auto c = std::find_if(clips.begin(), clips.end(), [&](auto& x) { return x.name == newClip.name; });
    if (c == clips.end())
        clips.push_back(newClip);
    else
        *c = newClip;
    for (auto& s : states_)
        if (s->name() == newClip.name) {
            // A known name gets its new settings in place: the state keeps its index, time and
            // weight, and goes on playing if it was.
            AnimationState& st = *s;
            st.clip_ = newClip;
            st.speed = newClip.speed;
            st.layer = newClip.layer;
            st.wrapMode = newClip.wrapMode;
            return st;
        }
    return addState(newClip);
}

AnimationState* Animation::find(const std::string& name, const char* what) {
    AnimationState* s = state(name);
    if (!s)
        Log::error("Animation on '" + object().name() + "': cannot " + what + " '" + name +
                   "', there is no clip of that name");
    return s;
}

// ---- playing ----

void Animation::start(AnimationState& s) {
    s.enabled = true;
    if (s.index_ < kMaskedStates) playing_ |= uint64_t{1} << s.index_;
    if (system_ && s.slot_ == AnimationState::kNotPlaying) system_->takeIn(s);
    // A clip played backwards starts at its end: speed -1 and length 1.2 give time 1.2, which then
    // falls towards 0.
    s.time = s.speed < 0.0f ? s.length() : 0.0f;
    s.startSerial_ = ++serial_;
}

void Animation::stopState(AnimationState& s) {
    s.enabled = false;
    if (s.index_ < kMaskedStates) playing_ &= ~(uint64_t{1} << s.index_);
    if (s.slot_ != AnimationState::kNotPlaying) system_->takeOut(s);
    s.weight = 0.0f;
    s.time = 0.0f;
    s.fading_ = false;
    s.stopAfterFade_ = false;
}

void Animation::fadeTo(AnimationState& s, float target, float length, bool stopAfter) {
    // Asked again for the fade already under way (a clip cross-faded to every frame): let it go on.
    if (s.fading_ && s.fadeTo_ == target && s.stopAfterFade_ == stopAfter) return;
    // Already resting at the target. With stopAfter the fade still goes ahead: its length is then
    // 0, and the next advance stops the state.
    if (!s.fading_ && s.weight == target && !stopAfter) return;
    s.fading_ = true;
    s.stopAfterFade_ = stopAfter;
    s.fadeFrom_ = s.weight;
    s.fadeTo_ = target;
    // Weight changes at 1 per fadeLength seconds, so a half-faded clip needs half the time.
    s.fadeLength_ = length * std::abs(target - s.weight);
    s.fadeElapsed_ = 0.0;
}

void Animation::stopOthers(AnimationState& keep, PlayMode mode) {
    for (auto& s : states_)
        if (s.get() != &keep && s->enabled && (mode == PlayMode::StopAll || s->layer == keep.layer))
            stopState(*s);
}

bool Animation::play(const std::string& name, PlayMode mode) {
    AnimationState* s = find(name, "play");
    if (!s) return false;
    stopOthers(*s, mode);
    // Starting only a stopped state is what keeps a running clip's time; the lines below also
    // cancel any fade it was in.
    if (!s->enabled) start(*s);
    s->weight = 1.0f;
    s->fading_ = false;
    s->stopAfterFade_ = false;
    return true;
}

bool Animation::crossFade(const std::string& name, float fadeLength, PlayMode mode) {
    if (fadeLength <= 0.0f) return play(name, mode);
    AnimationState* s = find(name, "cross-fade to");
    if (!s) return false;
    for (auto& o : states_)
        if (o.get() != s && o->enabled && (mode == PlayMode::StopAll || o->layer == s->layer))
            fadeTo(*o, 0.0f, fadeLength, true);
    if (!s->enabled) {
        start(*s);
        s->weight = 0.0f;
    }
    // If the clip was itself fading out, this turns it round from its current weight and drops the
    // stop at the end.
    fadeTo(*s, 1.0f, fadeLength, false);
    return true;
}

bool Animation::playQueued(const std::string& name, QueueMode queue, PlayMode mode) {
    AnimationState* s = find(name, "queue");
    if (!s) return false;
    if (queue == QueueMode::PlayNow) {
        // play() does not rewind a running clip, so it is stopped first.
        stopState(*s);
        return play(name, mode);
    }
    // The clip's own state counts as busy too, so queueing a clip that is already playing makes it
    // play again after it ends.
    if (!layerBusy(s->layer, mode)) return play(name, mode);
    queue_.push_back({name, mode});
    if (system_) system_->waitForQueue(*this);
    return true;
}

bool Animation::blend(const std::string& name, float targetWeight, float fadeLength) {
    AnimationState* s = find(name, "blend");
    if (!s) return false;
    if (!s->enabled) {
        start(*s);
        s->weight = 0.0f;
    }
    if (fadeLength <= 0.0f) {
        s->weight = targetWeight;
        s->fading_ = false;
    } else {
        // Passing false for stopAfter means a blend to 0 leaves the clip running at weight 0.
        fadeTo(*s, targetWeight, fadeLength, false);
    }
    return true;
}

void Animation::stop() {
    buildStates();
    for (auto& s : states_) stopState(*s);
    queue_.clear();
}

void Animation::stop(const std::string& name) {
    if (AnimationState* s = state(name)) stopState(*s);
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [&](auto& q) { return q.name == name; }),
                 queue_.end());
}

void Animation::rewind(const std::string& name) {
    if (AnimationState* s = state(name)) s->time = 0.0f;
}

bool Animation::isPlaying(const std::string& name) const {
    const AnimationState* s = state(name);
    return s && s->enabled;
}

bool Animation::isPlaying() const {
    buildStates();
    return std::any_of(states_.begin(), states_.end(), [](auto& s) { return s->enabled; });
}

bool Animation::layerBusy(int layer, PlayMode mode) const {
    for (auto& s : states_)
        if (s->enabled && (mode == PlayMode::StopAll || s->layer == layer)) return true;
    return false;
}

void Animation::advanceState(AnimationState& s, float dt) {
    s.time += dt * s.speed;
    if (s.fading_) {
        s.fadeElapsed_ += dt;
        const double k = s.fadeLength_ > 0.0f ? s.fadeElapsed_ / s.fadeLength_ : 1.0;
        // Summed frame steps can fall a hair short of the fade length; the tolerance ends such a
        // fade now instead of one frame later.
        if (k >= 1.0 - 1e-6) {
            s.weight = s.fadeTo_;
            s.fading_ = false;
            if (s.stopAfterFade_ && s.fadeTo_ <= 0.0f) {
                stopState(s);
                return;
            }
            s.stopAfterFade_ = false;
        } else {
            // Going from 0.2 to 1 with a requested 0.3 s, fadeLength_ is 0.24; after 0.12 s k is
            // 0.5 and the weight 0.6.
            s.weight = s.fadeFrom_ + (s.fadeTo_ - s.fadeFrom_) * static_cast<float>(k);
        }
    }
    const WrapMode wrap = s.effectiveWrapMode();
    // The sign of the speed decides which end finishes a clip. In other wrap modes the time runs
    // on past the length here.
    if (wrap == WrapMode::Once && (s.speed >= 0.0f ? s.time >= s.length() : s.time <= 0.0f)) stopState(s);
}

void Animation::advance(float dt) {
    buildStates();
    forEachPlaying(playing_, states_, [&](AnimationState& s) { advanceState(s, dt); });
    // The queue comes after the step, so a clip that ended in this call is followed at once; its
    // successor gets none of this dt.
    startQueued();
}

void Animation::startQueued() {
    for (size_t i = 0; i < queue_.size();) {
        AnimationState* s = state(queue_[i].name);
        if (!s) {
            queue_.erase(queue_.begin() + static_cast<long>(i));
            continue;
        }
        // Each play() below makes its layer busy, so of two entries for one layer the second waits
        // its turn.
        if (layerBusy(s->layer, queue_[i].mode)) {
            ++i;
            continue;
        }
        // Copied before the erase, which destroys the entry whose name play() still needs.
        const Queued q = queue_[i];
        queue_.erase(queue_.begin() + static_cast<long>(i));
        play(q.name, q.mode);
    }
}

// ---- lifecycle ----

void Animation::onCreate() {
    buildStates();
    if (!clip.empty() && !state(clip))
        Log::error("Animation on '" + object().name() + "': the default clip '" + clip +
                   "' is not among its clips");
}

void Animation::onEnable() {
    AnimationSystem::of(engine()).add(*this);
    // A clip still playing from before is not replaced by the default one.
    if (playAutomatically && !clip.empty() && state(clip) && !isPlaying()) play(clip);
}

void Animation::onDisable() {
    if (system_) system_->remove(*this);
}

Animation::~Animation() {
    // A component dropped without being disabled must not leave its states in the system's walk.
    if (system_) system_->remove(*this);
}

}  // namespace vel
