#include "ambience/CrossPromo.h"

#include <memory>

#include "ambience/JsonHelper.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/ReflectionBuilder.h"
#include "platform/net/HttpClient.h"

namespace vel {

VEL_REFLECT(CrossPromo) {
    r.field("url", &CrossPromo::url)
        .field("storePagePrefix", &CrossPromo::storePagePrefix)
        .field("packageId", &CrossPromo::packageId);
}

namespace {

constexpr const char* kRemoveAds = "RemoveAds";
constexpr std::size_t kMaxListBytes = JsonHelper::kMaxDocumentBytes;

// Tells the registered list about every completed scene load.
class CrossPromoSceneWatch : public EngineSystem {
  public:
    void sceneLoaded() override {
        if (CrossPromo* promo = CrossPromo::ins.get())
            if (promo->isActiveAndEnabled()) promo->OnSceneLoaded();
    }
};

void watchSceneLoads(Engine& engine) {
    if (!engine.system<CrossPromoSceneWatch>()) engine.addSystem(std::make_unique<CrossPromoSceneWatch>());
}

}  // namespace

void CrossPromo::onCreate() {
    if (CrossPromo* other = ins.get(); other && other != this) {
        engine().destroy(&object());
        return;
    }
    ins = this;
    engine().keepAcrossLoads(&object());
    watchSceneLoads(engine());
}

// Deactivation ends the download sequence; the next scene load may start a new one.
void CrossPromo::onDisable() {
    downloading_ = false;
}

void CrossPromo::onDestroy() {
    if (ins.get() == this) ins.reset();
}

void CrossPromo::OnSceneLoaded() {
    if (url.empty()) return;  // no list address set: the promotion stays off, nothing is fetched
    if (!HttpClient::of(engine()).reachable() || engine().store().getInt(kRemoveAds) == 1) {
        Log::info("No Internet Connection");
        return;
    }
    if (!loadedGames.empty() || downloading_) return;
    startRoutine(getData());
}

Routine CrossPromo::getData() {
    downloading_ = true;
    auto answer = std::make_shared<std::optional<HttpResponse>>();
    HttpOptions options;
    options.maxBytes = kMaxListBytes;
    HttpClient::of(engine()).get(
        url, [answer](const HttpResponse& r) { *answer = r; }, options);
    const auto* arrived = answer.get();  // the routine's local keeps it alive across the wait
    co_await waitUntil([arrived] { return arrived->has_value(); });
    downloading_ = false;
    const HttpResponse& r = **answer;
    if (!r.ok()) {
        Log::error(": Error: " + r.error);
        co_return;
    }
    if (!r.body.empty()) ProcessJson(r.body);
}

void CrossPromo::ProcessJson(const std::string& json) {
    GameList list = JsonHelper::FromJson(json);
    if (!list.ok()) {
        Log::error("Cross promotion list from " + url + " not used: " + list.error);
        return;
    }
    for (const std::string& line : list.skipped) Log::error("Cross promotion: " + line);
    loadedGames = std::move(list.games);
    isloaded = true;
}

std::optional<Game> CrossPromo::LoadGame() {
    if (engine().store().getInt(kRemoveAds) == 1) return std::nullopt;
    // Picking among the other games directly gives each the same chance as drawing again until
    // one is not this game, and cannot loop forever on a list without another game.
    std::vector<const Game*> others;
    const std::string own = ownStorePage();
    for (const Game& g : loadedGames)
        if (g.GameLink != own) others.push_back(&g);
    if (others.empty()) return std::nullopt;
    return *others[Random::of(engine()).range(0, static_cast<int>(others.size()))];
}

}  // namespace vel
