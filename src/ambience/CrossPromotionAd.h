#pragma once
// One promotion slot on a menu screen: shows the picture of a game picked from the cross
// promotion's list and opens that game's store page when touched. The slot is invisible and
// ignores touches until its picture has arrived and decoded; a slot whose screen opened before the
// list arrived, or that finds no other game to show, stays invisible.
#include <optional>
#include <string>

#include "ambience/Game.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/net/PictureDecoder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace vel {

enum class AdType { Banner = 0, Intersitital = 1, Native = 2 };

class CrossPromotionAd : public Component {
    VEL_COMPONENT(CrossPromotionAd)
  public:
    AdType adType = AdType::Banner;

    // The picture address of the current game for this slot's kind; empty without a game.
    std::string CurrentGameAdType() const;
    // Downloads and decodes the picture; the slot shows it when both succeed.
    Routine LoadTexture();
    // Opens the current game's store page.
    void GameLink();

    const std::optional<Game>& game() const { return currentGame; }
    // The downloaded picture once shown; the slot's Image is sized to it.
    const DecodedPicture& picture() const { return picture_; }
    Image* icon() const { return Icon.get(); }

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

  private:
    Handle<Image> Icon;
    Handle<Button> button;
    std::optional<Game> currentGame;
    DecodedPicture picture_;
    std::string shownPicture_;  // its name among the runtime pictures, once shown
};

}  // namespace vel
