/*
 * Trades a watched video for a bonus: WatchVideo sets a flag and requests the video, and its
 * callback leads to videoClosed, which clears the flag, reports the outcome and, if completed,
 * sends each bound operation to its target.
 */
#include "menus/RewardedVideoGate.h"

#include "ads/Allads.h"
#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"
#include "platform/ads/AdServices.h"
#include "platform/ui/Button.h"

namespace vel {

VEL_REFLECT(RewardedVideoGate) {
    r.field("reward", &RewardedVideoGate::reward);
    r.op("WatchVideo", &RewardedVideoGate::WatchVideo);
}

void RewardedVideoGate::WatchVideo() {
    if (watching_) return;
    watching_ = true;
    // The gate may be destroyed while the video shows; the handle then makes the callback do
    // nothing.
    Handle<RewardedVideoGate> self(this);
    AdServices::of(engine()).mediation().showRewardedVideo([self](bool completed) {
        if (RewardedVideoGate* gate = self.get()) gate->videoClosed(completed);
    });
}

void RewardedVideoGate::videoClosed(bool completed) {
    // Cleared whatever the outcome, so a video broken off early can be asked for again.
    watching_ = false;
    if (Allads* ads = Allads::instance.get()) ads->CompleteMethod(completed);
    Button* bonus = reward.get();
    if (!completed || !bonus) return;
    // The bonus is given even when its screen was closed while the video showed.
    const auto bindings = bonus->onClick;
    // Walks a copy of the bindings, so an operation may change the button's list meanwhile.
    for (const ButtonBinding& b : bindings) {
        if (Object* target = b.target.get())
            target->sendMessage(b.operation, b.argument, /*requireReceiver=*/true);
        else
            Log::error("RewardedVideoGate '" + object().name() + "': the target of " + b.operation +
                       " is gone");
    }
}

}  // namespace vel
