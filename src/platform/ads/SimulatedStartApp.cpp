/*
 * Plays the part of an ad SDK in memory: each load and show is appended to a request log, and no
 * network is involved. The service and its interstitials share one Core; an interstitial refers to
 * it weakly, so load() and show() do nothing once the service is gone. load() copies the
 * configured outcome and puts the interstitial in the held list, then pollCallbacks() or
 * finishLoad() ends the load and runs a handler. The interstitial leaves that list when it is
 * shown after loading or when its load fails.
 */
#include "platform/ads/SimulatedStartApp.h"

#include <algorithm>

#include "platform/Time.h"

namespace vel {

const char* startAppAdTypeName(StartAppAdType type) {
    switch (type) {
        case StartAppAdType::Automatic:
            return "Automatic";
        case StartAppAdType::FullScreen:
            return "FullScreen";
        case StartAppAdType::OfferWall:
            return "OfferWall";
        case StartAppAdType::Video:
            return "Video";
        case StartAppAdType::Rewarded:
            return "Rewarded";
    }
    // Reached only by a value outside the enumerators, such as an int 7 cast to the type.
    return "?";
}

namespace {
class SimulatedInterstitial;
}

struct SimulatedStartApp::Core {
    const Time& time;
    std::vector<AdRequest> requests;
    std::vector<std::shared_ptr<SimulatedInterstitial>> held;  // the SDK's own references
    SimulatedLoad outcome = SimulatedLoad::LoadsNextPoll;
    std::string failMessage = "No fill";
    int created = 0;

    explicit Core(const Time& t) : time(t) {}
    // Stamps the entry with the current frame and time; the returned reference lets show() set
    // served afterwards.
    AdRequest& record(AdRequestKind kind, int adId, StartAppAdType type) {
        AdRequest r;
        r.kind = kind;
        r.adId = adId;
        r.placement = startAppAdTypeName(type);
        r.frame = time.frameCount;
        r.time = time.time;
        return appendAdRequest(requests, std::move(r));
    }
    void release(const SimulatedInterstitial* ad);
};

namespace {

class SimulatedInterstitial : public StartAppInterstitial,
                              public std::enable_shared_from_this<SimulatedInterstitial> {
  public:
    enum class State { Created, Loading, Loaded, Shown, Failed };

    SimulatedInterstitial(std::weak_ptr<SimulatedStartApp::Core> core, int id)
        : core_(std::move(core)), id_(id) {}

    void setLoadedHandler(std::function<void()> onLoaded) override { onLoaded_ = std::move(onLoaded); }
    void setLoadFailedHandler(std::function<void(const std::string&)> onFailed) override {
        onFailed_ = std::move(onFailed);
    }

    void load(StartAppAdType type) override {
        auto core = core_.lock();
        if (!core) return;
        type_ = type;
        core->record(AdRequestKind::StartAppLoad, id_, type);
        state_ = State::Loading;
        // The outcome is fixed here, so a later setLoadOutcome() does not change a load already
        // under way.
        resolveAtPoll_ = core->outcome != SimulatedLoad::Held;
        loadSucceeds_ = core->outcome == SimulatedLoad::LoadsNextPoll;
        failMessage_ = core->failMessage;
        auto self = shared_from_this();
        // Loading again while still held must not add a second entry, or heldByService() would
        // count it twice.
        if (std::find(core->held.begin(), core->held.end(), self) == core->held.end())
            core->held.push_back(self);
    }

    void show() override {
        auto core = core_.lock();
        if (!core) return;
        AdRequest& r = core->record(AdRequestKind::StartAppShow, id_, type_);
        // A show before the load has ended, or a second show, is still logged, with served false.
        r.served = state_ == State::Loaded;
        if (state_ != State::Loaded) return;
        state_ = State::Shown;
        // Must stay the last step, since it may drop the final reference and destroy this
        // interstitial.
        core->release(this);
    }

    // Ends the load; the handler runs with this interstitial kept alive by the caller.
    void finish(bool loaded) {
        auto core = core_.lock();
        if (!core || state_ != State::Loading) return;
        if (loaded) {
            // The state changes before the handler runs, so a handler that calls show() at once is
            // served.
            state_ = State::Loaded;
            if (onLoaded_) onLoaded_();
        } else {
            state_ = State::Failed;
            // Released before the handler runs, so a handler that calls load() again is put back
            // in held and stays there.
            core->release(this);
            if (onFailed_) onFailed_(failMessage_);
        }
    }

    int id() const { return id_; }
    State state() const { return state_; }
    bool resolvesAtPoll() const { return state_ == State::Loading && resolveAtPoll_; }
    bool waitsForTest() const { return state_ == State::Loading && !resolveAtPoll_; }
    bool loadSucceeds() const { return loadSucceeds_; }

  private:
    std::weak_ptr<SimulatedStartApp::Core> core_;
    int id_;
    StartAppAdType type_ = StartAppAdType::Automatic;
    State state_ = State::Created;
    bool resolveAtPoll_ = false;
    bool loadSucceeds_ = true;
    std::string failMessage_;
    std::function<void()> onLoaded_;
    std::function<void(const std::string&)> onFailed_;
};

}  // namespace

void SimulatedStartApp::Core::release(const SimulatedInterstitial* ad) {
    held.erase(std::remove_if(held.begin(), held.end(), [ad](auto& p) { return p.get() == ad; }), held.end());
}

SimulatedStartApp::SimulatedStartApp(const Time& time) : core_(std::make_shared<Core>(time)) {}
SimulatedStartApp::~SimulatedStartApp() = default;

std::shared_ptr<StartAppInterstitial> SimulatedStartApp::createInterstitial() {
    // Ids count up from 1.
    return std::make_shared<SimulatedInterstitial>(core_, ++core_->created);
}

void SimulatedStartApp::pollCallbacks() {
    // Copies keep each interstitial alive while its handler runs (showing it releases the SDK's hold).
    std::vector<std::shared_ptr<SimulatedInterstitial>> due;
    for (auto& ad : core_->held)
        if (ad->resolvesAtPoll()) due.push_back(ad);
    // Handlers may call load() and show(), which change held, so the loop walks the copies. A new
    // interstitial loaded by a handler waits for the next poll.
    for (auto& ad : due) ad->finish(ad->loadSucceeds());
}

const std::vector<AdRequest>& SimulatedStartApp::requests() const {
    return core_->requests;
}

std::vector<AdRequest> SimulatedStartApp::requestsOf(AdRequestKind kind) const {
    std::vector<AdRequest> out;
    for (const AdRequest& r : core_->requests)
        if (r.kind == kind) out.push_back(r);
    return out;
}

int SimulatedStartApp::createdCount() const {
    return core_->created;
}

void SimulatedStartApp::setLoadOutcome(SimulatedLoad outcome, std::string failMessage) {
    core_->outcome = outcome;
    core_->failMessage = std::move(failMessage);
}

std::vector<int> SimulatedStartApp::heldLoads() const {
    std::vector<int> out;
    for (auto& ad : core_->held)
        if (ad->waitsForTest()) out.push_back(ad->id());
    return out;
}

bool SimulatedStartApp::finishLoad(int adId, bool loaded) {
    for (auto& ad : core_->held)
        if (ad->id() == adId && ad->waitsForTest()) {
            // finish() may erase this entry from held, which would leave the loop's reference
            // dangling; the copy outlasts that, and returning at once avoids walking the changed
            // list.
            auto keep = ad;
            keep->finish(loaded);
            return true;
        }
    return false;
}

size_t SimulatedStartApp::heldByService() const {
    return core_->held.size();
}

}  // namespace vel
