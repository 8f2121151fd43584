#pragma once
// The cross promotion's game list: one object that survives scene changes and downloads the list
// of promoted games once per run, after the first scene load that finds a network and ads not
// removed. Promotion slots (CrossPromotionAd) pick their game from it.
//  - A failed or refused download leaves the list empty, so a later scene load tries again.
//  - Only one download is in flight at a time.
#include <optional>
#include <string>
#include <vector>

#include "ambience/Game.h"
#include "platform/Component.h"
#include "platform/Handle.h"

namespace vel {

class CrossPromo : public Component {
    VEL_COMPONENT(CrossPromo)
  public:
    static inline Handle<CrossPromo> ins;

    std::string url;  // address of the JSON game list
    // This game's own store page is storePagePrefix + packageId; it is never promoted.
    std::string storePagePrefix = "https://play.google.com/store/apps/details?id=";
    std::string packageId = "com.velmora.wildhunt";
    std::vector<Game> loadedGames;
    bool isloaded = false;

    // After every completed scene load while enabled.
    void OnSceneLoaded();
    // The download of the list; ends when the answer has been handled.
    Routine getData();
    // Replaces the list with the games of `json` (see JsonHelper); a refused document is logged
    // and leaves the list as it was.
    void ProcessJson(const std::string& json);
    // A game to show, picked at random among those that are not this game; none when ads are
    // removed or no other game is listed.
    std::optional<Game> LoadGame();

    std::string ownStorePage() const { return storePagePrefix + packageId; }
    bool downloading() const { return downloading_; }

    void onCreate() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    bool downloading_ = false;
};

}  // namespace vel
