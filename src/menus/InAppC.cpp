/*
 * Lets the player step through a row of animals, unlock them against the total score and start the
 * game with an owned one. IndexPlayer is the cursor that nearly every method works on, and
 * ownership is kept in the progress store as 1 under the name of the animal's material. The buy
 * button leads to CheckBuyButton, which hides the animal and opens one of two pop-ups; the buy,
 * video and close operations lead back from there. While a pop-up is open, stepping is blocked, so
 * the cursor still names the animal it was opened for.
 */
#include "menus/InAppC.h"

#include "menus/Score.h"
#include "platform/Engine.h"
#include "platform/render/MaterialField.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"

namespace vel {

VEL_REFLECT(InAppC) {
    r.field("Player1", &InAppC::Player1)
        .field("Player2", &InAppC::Player2)
        .field("meshPlayer1", &InAppC::meshPlayer1)
        .field("meshPlayer2", &InAppC::meshPlayer2)
        .field("PlayerMatrials", &InAppC::PlayerMatrials)
        .field("PlayerPrice", &InAppC::PlayerPrice)
        .field("IndexPlayer", &InAppC::IndexPlayer)
        .field("LastPlayerIndex", &InAppC::LastPlayerIndex)
        .field("_TotalScore", &InAppC::_TotalScore)
        .field("PlayButton", &InAppC::PlayButton)
        .field("BuyButton", &InAppC::BuyButton)
        .field("NotEnoughPop", &InAppC::NotEnoughPop)
        .field("BuyPop", &InAppC::BuyPop)
        .field("RewardedVideoPop", &InAppC::RewardedVideoPop)
        .field("txtPricePlayer", &InAppC::txtPricePlayer)
        .field("_Dots", &InAppC::_Dots)
        .field("TotalScre", &InAppC::TotalScre);
    r.op("NextPlayer", &InAppC::NextPlayer)
        .op("BackPlayer", &InAppC::BackPlayer)
        .op("CheckPurchasedPlayer", &InAppC::CheckPurchasedPlayer)
        .op("SetButtonFunc", &InAppC::SetButtonFunc)
        .op("IsActivePlayers", &InAppC::IsActivePlayers)
        .op("CheckBuyButton", &InAppC::CheckBuyButton)
        .op("BuyPlayerNow", &InAppC::BuyPlayerNow)
        .op("WatchVideoNow", &InAppC::WatchVideoNow)
        .op("CLoseNotEnough", &InAppC::CLoseNotEnough)
        .op("CLoseBuyPop", &InAppC::CLoseBuyPop)
        .op("CLoseRewardedPop", &InAppC::CLoseRewardedPop)
        .op("PlayGame", &InAppC::PlayGame);
}

namespace {

constexpr const char* kPlayerIndexKey = "PlayerIndex";
constexpr const char* kFree = " Free";

void setShown(const Handle<Object>& o, bool shown) {
    if (Object* p = o.get()) p->setActive(shown);
}
// An unset pop-up counts as closed, so it cannot block stepping.
bool shown(const Handle<Object>& o) {
    return o && o->activeSelf();
}

}  // namespace

void InAppC::onStart() {
    // The last index is inclusive: 5 needs 6 entries in each list. A negative value is treated as
    // 0 and needs one. Short lists are only reported here; known() and setDot() keep the later
    // code inside their bounds.
    const size_t needed = static_cast<size_t>(LastPlayerIndex < 0 ? 0 : LastPlayerIndex) + 1;
    auto check = [&](const char* field, size_t size) {
        if (size < needed)
            Log::error("Animal shop '" + object().name() + "': " + field + " has " + std::to_string(size) +
                       " entries but LastPlayerIndex " + std::to_string(LastPlayerIndex) + " needs " +
                       std::to_string(needed) + "; the animals without one cannot be shown");
    };
    check("PlayerMatrials", PlayerMatrials.size());
    check("PlayerPrice", PlayerPrice.size());
    check("_Dots", _Dots.size());
    // The name is the store key of the purchase, so known() rejects an animal without one.
    for (size_t i = 0; i < PlayerMatrials.size(); ++i)
        if (PlayerMatrials[i].name().empty())
            Log::error("Animal shop '" + object().name() + "': the material of animal " + std::to_string(i) +
                       " has no name, so its purchase cannot be kept");
    TotalScore = engine().store().getInt(_TotalScore);
}

void InAppC::onUpdate() {
    // The threshold follows what is shown: a prize claimed elsewhere counts at once.
    TotalScore = engine().store().getInt(_TotalScore);
    if (Text* t = TotalScre.get()) t->text = std::to_string(TotalScore);
}

bool InAppC::popUpOpen() const {
    return shown(NotEnoughPop) || shown(BuyPop) || shown(RewardedVideoPop);
}

// Guards the indexing of both lists as well as the store key. Callers check it before they use
// ownershipKey or PlayerPrice.
bool InAppC::known(int index) const {
    return index >= 0 && index < static_cast<int>(PlayerMatrials.size()) &&
           index < static_cast<int>(PlayerPrice.size()) &&
           !PlayerMatrials[static_cast<size_t>(index)].name().empty();
}

// Does no range check of its own. Two materials with the same name would share one purchase.
std::string InAppC::ownershipKey(int index) const {
    return PlayerMatrials[static_cast<size_t>(index)].name();
}

bool InAppC::owns(int index) const {
    // The first animal belongs to the player without any store entry.
    if (index == 0) return true;
    return known(index) && engine().store().getInt(ownershipKey(index)) == 1;
}

// Works on the dot at the cursor, so a step has to switch the old dot off before IndexPlayer
// changes and the new one on afterwards.
void InAppC::setDot(bool on) {
    if (IndexPlayer >= 0 && IndexPlayer < static_cast<int>(_Dots.size()))
        setShown(_Dots[static_cast<size_t>(IndexPlayer)], on);
}

void InAppC::NextPlayer() {
    if (popUpOpen()) return;
    setDot(false);
    // At the last animal the cursor stays put, and the same dot is switched on again below.
    if (IndexPlayer < LastPlayerIndex) ++IndexPlayer;
    if (IndexPlayer >= 1) CheckPurchasedPlayer();
    setDot(true);
}

void InAppC::BackPlayer() {
    if (popUpOpen()) return;
    setDot(false);
    if (IndexPlayer > 0) --IndexPlayer;
    if (IndexPlayer >= 0) {
        CheckPurchasedPlayer();
        // CheckPurchasedPlayer goes by the store alone and offers the first animal for sale when
        // it has no entry there. This must run after it to bring back the play button and the free
        // label.
        if (IndexPlayer == 0) {
            SetButtonFunc(true);
            if (Text* t = txtPricePlayer.get()) t->text = kFree;
        }
    }
    setDot(true);
}

// Shows the price or the free label, then the model wearing the animal's material. A stored value
// other than 0 or 1 leaves the buttons and label as they were.
void InAppC::CheckPurchasedPlayer() {
    if (!known(IndexPlayer)) return;
    const size_t i = static_cast<size_t>(IndexPlayer);
    const int stored = engine().store().getInt(ownershipKey(IndexPlayer));
    if (stored == 0) {
        SetButtonFunc(false);
        if (Text* t = txtPricePlayer.get()) t->text = ":" + std::to_string(PlayerPrice[i]);
    } else if (stored == 1) {
        SetButtonFunc(true);
        if (Text* t = txtPricePlayer.get()) t->text = kFree;
    }
    // Animals up to kLastFirstModelIndex share the first model and the later ones the second, so
    // one is hidden as the other appears. IsActivePlayers splits at the same index and must change
    // along with this.
    if (IndexPlayer <= kLastFirstModelIndex) {
        setShown(Player1, true);
        setShown(Player2, false);
        if (MeshRenderer* skin = meshPlayer1.get()) skin->material = PlayerMatrials[i];
    } else if (IndexPlayer <= LastPlayerIndex) {
        setShown(Player1, false);
        setShown(Player2, true);
        if (MeshRenderer* skin = meshPlayer2.get()) skin->material = PlayerMatrials[i];
    }
}

void InAppC::SetButtonFunc(bool yes) {
    setShown(PlayButton, yes);
    setShown(BuyButton, !yes);
}

// Touches only the model of the current animal, so showing it again after a pop-up does not bring
// up the other model.
void InAppC::IsActivePlayers(bool yes) {
    if (IndexPlayer >= 0 && IndexPlayer <= kLastFirstModelIndex)
        setShown(Player1, yes);
    else if (IndexPlayer > kLastFirstModelIndex && IndexPlayer <= LastPlayerIndex)
        setShown(Player2, yes);
}

void InAppC::CheckBuyButton() {
    if (!known(IndexPlayer)) return;
    // A score equal to the price is enough: 500 against 500 opens BuyPop, 499 opens NotEnoughPop.
    if (TotalScore >= PlayerPrice[static_cast<size_t>(IndexPlayer)])
        setShown(BuyPop, true);
    else
        setShown(NotEnoughPop, true);
    // The buy button and the animal stay hidden behind the pop-up until the operation that ends it
    // shows what is needed again.
    setShown(BuyButton, false);
    IsActivePlayers(false);
}

void InAppC::BuyPlayerNow() {
    if (!known(IndexPlayer)) return;
    const int price = PlayerPrice[static_cast<size_t>(IndexPlayer)];
    // Checked again because onUpdate rereads the score every frame, so it may differ from the one
    // that opened the pop-up.
    if (TotalScore < price) {
        Log::error("Animal shop: animal " + std::to_string(IndexPlayer) + " costs " + std::to_string(price) +
                   " but the balance is " + std::to_string(TotalScore) + "; not bought");
        return;
    }
    // The value must be exactly 1, which is what owns() and CheckPurchasedPlayer compare with.
    engine().store().setInt(ownershipKey(IndexPlayer), 1);
    SetButtonFunc(true);
    setShown(BuyPop, false);
    IsActivePlayers(true);
}

void InAppC::WatchVideoNow() {
    ProgressStore& store = engine().store();
    store.setInt(_TotalScore, addScore(TotalScore, kVideoBonus));
    // Read back from the store, so the next price check in this frame already uses the stored
    // total.
    TotalScore = store.getInt(_TotalScore);
    // One pop-up replaces the other, and the animal stays hidden until CLoseRewardedPop.
    setShown(NotEnoughPop, false);
    setShown(RewardedVideoPop, true);
}

// Nothing was bought, so the buy button returns together with the animal.
void InAppC::CLoseNotEnough() {
    SetButtonFunc(false);
    setShown(NotEnoughPop, false);
    IsActivePlayers(true);
}

void InAppC::CLoseBuyPop() {
    SetButtonFunc(false);
    setShown(BuyPop, false);
    IsActivePlayers(true);
}

// The bonus does not unlock the animal by itself. The buy button comes back, and pressing it
// compares the raised score with the price again.
void InAppC::CLoseRewardedPop() {
    IsActivePlayers(true);
    SetButtonFunc(false);
    setShown(RewardedVideoPop, false);
}

void InAppC::PlayGame() {
    // Ownership is tested before the index is stored, so a refused start leaves the earlier choice
    // in the store and stays in this scene.
    if (!owns(IndexPlayer)) {
        Log::error("Animal shop: animal " + std::to_string(IndexPlayer) +
                   " is not the player's; play refused");
        return;
    }
    ProgressStore& store = engine().store();
    store.setInt(kPlayerIndexKey, IndexPlayer);
    IndexPlayer = store.getInt(kPlayerIndexKey);
    engine().loadScene("LevelSelection");
}

}  // namespace vel
