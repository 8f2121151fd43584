#pragma once
// The animal shop: a carousel of the animals the player can play, each with its skin and price.
// An animal the player does not own shows its price and a buy button; buying needs a balance of
// at least the price and marks the animal owned for good, without taking the price off (the
// balance is a threshold). Play stores the shown animal under "PlayerIndex" and opens the levels.
//  - Ownership is kept in the progress store under the name of the animal's material, 1 = owned;
//    animal 0 is always owned.
//  - Animals 0 to 2 are shown on the first display model, 3 and up on the second.
//  - The buy confirmation and play refuse an animal the balance does not reach or the player
//    does not own, whoever calls them.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/render/Material.h"

namespace vel {

class MeshRenderer;
class Text;

class InAppC : public Component {
    VEL_COMPONENT(InAppC)
  public:
    static constexpr int kVideoBonus = 300;
    static constexpr int kLastFirstModelIndex = 2;  // animals 0..2 use Player1

    Handle<Object> Player1;
    Handle<Object> Player2;
    Handle<MeshRenderer> meshPlayer1;
    Handle<MeshRenderer> meshPlayer2;
    std::vector<MaterialRef> PlayerMatrials;  // one per animal; the name is the ownership key
    std::vector<int> PlayerPrice;             // one per animal
    int IndexPlayer = 0;
    int LastPlayerIndex = 0;
    std::string _TotalScore = "TotalScore";  // the store key of the balance
    Handle<Object> PlayButton;
    Handle<Object> BuyButton;
    Handle<Object> NotEnoughPop;
    Handle<Object> BuyPop;
    Handle<Object> RewardedVideoPop;
    Handle<Text> txtPricePlayer;
    int TotalScore = 0;  // the balance as last read
    std::vector<Handle<Object>> _Dots;
    Handle<Text> TotalScre;

    void NextPlayer();
    void BackPlayer();
    void CheckPurchasedPlayer();
    void SetButtonFunc(bool yes);
    void IsActivePlayers(bool yes);
    void CheckBuyButton();
    void BuyPlayerNow();
    void WatchVideoNow();
    void CLoseNotEnough();
    void CLoseBuyPop();
    void CLoseRewardedPop();
    void PlayGame();

    // Whether animal `index` is the player's: animal 0 always, any other once bought.
    bool owns(int index) const;

    void onStart() override;
    void onUpdate() override;

  private:
    bool popUpOpen() const;
    bool known(int index) const;  // has a material and a price
    std::string ownershipKey(int index) const;
    void setDot(bool on);
};

}  // namespace vel
