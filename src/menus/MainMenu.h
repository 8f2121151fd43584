#pragma once
// The main menu: the total score, the animated settings bar, the music toggle, the five-star
// rating window, the exit and free-cash windows, free score, and the way into the levels.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace vel {

class AudioSource;
class Canvas;
class Image;
class Text;

class MainMenu : public Component {
    VEL_COMPONENT(MainMenu)
  public:
    static inline Handle<MainMenu> ins;
    static inline int isActiveCanvas = 0;  // 1 once the rewarded panel was shown in this run

    std::string RateUrl;
    std::string MoreUrl;
    std::string FeedbackMail;  // where the feedback e-mail goes
    Handle<Canvas> canvasRate;
    Handle<Canvas> canvasExit;
    Handle<Canvas> CanvasFreeCash;
    int StarsForRate = 0;
    int indexFill = 0;
    std::vector<Handle<Object>> myStars;  // each carries an Image whose fill is the star
    Handle<Object> RateButton;
    Handle<AudioSource> MusicAudioSource;
    Handle<Object> RewardedCanvas;
    int TotalScore = 0;
    Handle<Text> _TotalScore;
    bool isBarFill = false;
    Handle<Image> SettingBar;
    std::vector<Handle<Object>> Btns;  // the settings bar's six items
    std::string onImage, offImage;
    Handle<Image> SoundButton;
    bool isTriggerSund = true;

    void VolumeControllFunc();
    void SettingBtn(bool yes);
    void onRewardVideo();
    void Btn_PlayGame();
    void Btn_moreGames();
    void Btn_exitGame();
    void Btn_rateGame();
    void SendEmail();
    static std::string MyEscapeURL(const std::string& url);
    void FreeCashNow();
    void Btn_FreeCash();
    void Btn_exitWindow();
    void Btn_rateWindow();
    void Btn_StarsFunc(int indexC);
    void enAbledCanvases();
    void ScoreUpdate();

    void onStart() override;
    void onUpdate() override;

  private:
    bool menuFree() const;
    void starsFil();
    void starsDec();
    void StarsFilling();
    void StarsDecreasing();
    Image* star(int position) const;
    void show(int button, bool visible);
};

}  // namespace vel
