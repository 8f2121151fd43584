/*
 * Runs the menu from button operations and a per-frame update. The store owns the score; the
 * member and the text are copies, refreshed when they differ from it. The settings bar is driven
 * by onUpdate toward the end that isBarFill names, while the rating stars are driven by delayed
 * and repeating calls that read indexFill. The exit, rate and free-cash windows, the more-games
 * link and the level scene open only when menuFree finds no other window showing.
 */
#include "menus/MainMenu.h"

#include <cctype>
#include <cstdio>

#include "ads/Allads.h"
#include "menus/Score.h"
#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"
#include "platform/UrlOpener.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace vel {

VEL_REFLECT(MainMenu) {
    r.field("RateUrl", &MainMenu::RateUrl)
        .field("MoreUrl", &MainMenu::MoreUrl)
        .field("FeedbackMail", &MainMenu::FeedbackMail)
        .field("canvasRate", &MainMenu::canvasRate)
        .field("canvasExit", &MainMenu::canvasExit)
        .field("CanvasFreeCash", &MainMenu::CanvasFreeCash)
        .field("myStars", &MainMenu::myStars)
        .field("RateButton", &MainMenu::RateButton)
        .field("MusicAudioSource", &MainMenu::MusicAudioSource)
        .field("RewardedCanvas", &MainMenu::RewardedCanvas)
        .field("_TotalScore", &MainMenu::_TotalScore)
        .field("SettingBar", &MainMenu::SettingBar)
        .field("Btns", &MainMenu::Btns)
        .field("onImage", &MainMenu::onImage)
        .field("offImage", &MainMenu::offImage)
        .field("SoundButton", &MainMenu::SoundButton)
        .field("isTriggerSund", &MainMenu::isTriggerSund);
    r.op("VolumeControllFunc", &MainMenu::VolumeControllFunc)
        .op("SettingBtn", &MainMenu::SettingBtn)
        .op("onRewardVideo", &MainMenu::onRewardVideo)
        .op("Btn_PlayGame", &MainMenu::Btn_PlayGame)
        .op("Btn_moreGames", &MainMenu::Btn_moreGames)
        .op("Btn_exitGame", &MainMenu::Btn_exitGame)
        .op("Btn_rateGame", &MainMenu::Btn_rateGame)
        .op("SendEmail", &MainMenu::SendEmail)
        .op("FreeCashNow", &MainMenu::FreeCashNow)
        .op("Btn_FreeCash", &MainMenu::Btn_FreeCash)
        .op("Btn_exitWindow", &MainMenu::Btn_exitWindow)
        .op("Btn_rateWindow", &MainMenu::Btn_rateWindow)
        .op("Btn_StarsFunc", &MainMenu::Btn_StarsFunc)
        .op("enAbledCanvases", &MainMenu::enAbledCanvases)
        .op("ScoreUpdate", &MainMenu::ScoreUpdate);
}

namespace {
constexpr float kMenuMusicVolume = 0.55f;
constexpr int kFreeCash = 300;
constexpr float kBarStep = 0.1f;
constexpr float kStarStep = 0.02f;

// A canvas that is not set counts as closed, so it does not block the menu.
bool canvasOn(const Handle<Canvas>& c) {
    return c && c->enabled();
}
void enable(const Handle<Canvas>& c, bool on) {
    if (Canvas* canvas = c.get()) canvas->setEnabled(on);
}
void setShown(const Handle<Object>& o, bool on) {
    if (Object* p = o.get()) p->setActive(on);
}
}  // namespace

void MainMenu::onStart() {
    if (!ins) ins = this;
    enAbledCanvases();
    TotalScore = engine().store().getInt("TotalScore");
    // The rewarded panel greets the player once per run of the game.
    if (isActiveCanvas != 0) {
        setShown(RewardedCanvas, false);
    } else {
        setShown(RewardedCanvas, true);
        isActiveCanvas = 1;
    }
    if (Text* t = _TotalScore.get()) t->text = std::to_string(TotalScore);
}

bool MainMenu::menuFree() const {
    if (RewardedCanvas && RewardedCanvas->activeSelf()) return false;
    return !canvasOn(canvasExit) && !canvasOn(canvasRate) && !canvasOn(CanvasFreeCash);
}

// Items past the end of Btns are skipped, so a scene may list fewer than six.
void MainMenu::show(int button, bool visible) {
    if (button < static_cast<int>(Btns.size())) setShown(Btns[static_cast<size_t>(button)], visible);
}

void MainMenu::onUpdate() {
    // Screens over the menu (the shop, the calendar) change the total; show the stored one.
    if (engine().store().getInt("TotalScore") != TotalScore) ScoreUpdate();
    Image* bar = SettingBar.get();
    if (!bar) return;
    // The fill is a clamped 32-bit float; the items appear where sums of 0.1 meet 0.2, 0.4, 0.6.
    if (isBarFill && bar->fillAmount() != 1.0f) {
        // One step per frame, so a full run takes ten frames whatever their length. Adding 0.1f
        // from 0 lands exactly on 0.2f, 0.4f and 0.6f at the second, fourth and sixth frame, and
        // the clamp makes the tenth exactly 1. Another step or starting point could miss these
        // equality tests and leave items hidden.
        bar->setFillAmount(bar->fillAmount() + kBarStep);
        const float f = bar->fillAmount();
        if (f == 0.2f) show(0, true);
        if (f == 0.4f) show(1, true);
        if (f == 0.6f) show(2, true);
        if (f == 1.0f) {
            show(3, true);
            show(5, true);
            show(4, false);
        }
    } else if (!isBarFill && bar->fillAmount() != 0.0f) {
        bar->setFillAmount(bar->fillAmount() - kBarStep);
        const float f = bar->fillAmount();
        // Going down, rounding leaves the sums slightly under the tenths (the fifth is just below
        // 0.5), so these tests use <=. The clamp still ends the run at exactly 0.
        if (f <= 0.9f) show(3, false);
        if (f <= 0.5f) show(2, false);
        if (f <= 0.3f) show(1, false);
        if (f == 0.0f) {
            show(0, false);
            show(4, true);
            show(5, false);
        }
    }
}

void MainMenu::SettingBtn(bool yes) {
    Image* bar = SettingBar.get();
    if (!bar) return;
    // A new direction is taken only while the bar rests at an end; a press during a run is
    // dropped. Turning around midway would start from other sums than the ones onUpdate compares
    // with.
    if (bar->fillAmount() == 0.0f || bar->fillAmount() == 1.0f) isBarFill = yes;
}

void MainMenu::VolumeControllFunc() {
    isTriggerSund = !isTriggerSund;
    if (Image* b = SoundButton.get()) b->sprite = isTriggerSund ? onImage : offImage;
    if (AudioSource* music = MusicAudioSource.get())
        music->setVolume(isTriggerSund ? kMenuMusicVolume : 0.0f);
}

void MainMenu::onRewardVideo() {
    setShown(RewardedCanvas, true);
}

void MainMenu::Btn_PlayGame() {
    if (Allads* ads = Allads::instance.get()) ads->ShowStartAPpInterstatial();
    if (menuFree()) engine().loadScene("LevelSelection");
}

void MainMenu::Btn_moreGames() {
    if (menuFree()) UrlOpener::of(engine()).open(MoreUrl);
}

void MainMenu::Btn_exitGame() {
    engine().requestQuit();
}

void MainMenu::Btn_rateGame() {
    // Three stars or fewer, including 0 when no star was touched, lead to an e-mail; four or five
    // open the rating page.
    if (StarsForRate <= 3)
        SendEmail();
    else
        UrlOpener::of(engine()).open(RateUrl);
}

void MainMenu::SendEmail() {
    const std::string subject = MyEscapeURL("Velmora Review");
    const std::string body = MyEscapeURL(".\r\n");
    UrlOpener::of(engine()).open("mailto:" + FeedbackMail + "?subject=" + subject + "&body=" + body);
}

std::string MainMenu::MyEscapeURL(const std::string& url) {
    // Form-value escaping (UTF-8 bytes; a blank is "+"), then every "+" written as "%20".
    std::string escaped;
    for (unsigned char c : url) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '!' || c == '*' || c == '(' ||
            c == ')') {
            escaped += static_cast<char>(c);
        } else if (c == ' ') {
            escaped += '+';
        } else {
            // Exactly room for "%", two hex digits and the terminating zero.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            escaped += hex;
        }
    }
    // A plus sign in the input has already become "%2B" above, so each "+" found here stands for a
    // blank. Mail links need "%20", since a "+" there is read as a plain plus.
    std::string out;
    for (char c : escaped) out += c == '+' ? std::string("%20") : std::string(1, c);
    return out;
}

void MainMenu::FreeCashNow() {
    // The stored total, not the copy read when the menu opened: the shop may have paid a bonus since.
    ProgressStore& store = engine().store();
    store.setInt("TotalScore", addScore(store.getInt("TotalScore"), kFreeCash));
    // Runs after the write because it reads the new total back from the store.
    ScoreUpdate();
}

void MainMenu::Btn_FreeCash() {
    if (menuFree()) enable(CanvasFreeCash, true);
}
void MainMenu::Btn_exitWindow() {
    if (menuFree()) enable(canvasExit, true);
}
void MainMenu::Btn_rateWindow() {
    if (menuFree()) enable(canvasRate, true);
}

void MainMenu::enAbledCanvases() {
    enable(canvasRate, false);
    enable(canvasExit, false);
    // The rate button stays hidden until StarsFilling finds a full star.
    setShown(RateButton, false);
}

void MainMenu::ScoreUpdate() {
    TotalScore = engine().store().getInt("TotalScore");
    if (Text* t = _TotalScore.get()) t->text = std::to_string(TotalScore);
}

// Gives null for a position outside the list, a destroyed object or one without an Image. Callers
// rely on this: with indexFill 0 starsFil asks for -1, and with five stars chosen starsDec asks
// for 5.
Image* MainMenu::star(int position) const {
    if (position < 0 || position >= static_cast<int>(myStars.size())) return nullptr;
    Object* o = myStars[static_cast<size_t>(position)].get();
    return o ? o->getComponent<Image>() : nullptr;
}

// Star numbers count from 1, list positions from 0. Touching star 3 of 5 schedules starsFil twice
// (positions 0 and 1) and starsDec twice (positions 3 and 4), each half a second later.
void MainMenu::Btn_StarsFunc(int indexC) {
    StarsForRate = indexC;
    indexFill = indexC;
    for (int i = 0; i < static_cast<int>(myStars.size()); ++i) {
        if (i < indexC - 1) invoke([this] { starsFil(); }, 0.5f);
        if (i >= indexC) invoke([this] { starsDec(); }, 0.5f);
    }
}

// Each scheduled run that finds its star unfinished starts one more repetition; they add up and
// all follow the latest touch through indexFill.
void MainMenu::starsFil() {
    // The last chosen star decides whether filling is still needed.
    Image* s = star(indexFill - 1);
    if (s && s->fillAmount() < 1.0f) invoke([this] { StarsFilling(); }, 0.1f, 0.1f);
}

void MainMenu::starsDec() {
    // The first star beyond the choice decides, and only a completely full one starts the
    // emptying.
    Image* s = star(indexFill);
    if (s && s->fillAmount() == 1.0f) invoke([this] { StarsDecreasing(); }, 0.1f, 0.1f);
}

void MainMenu::StarsFilling() {
    // indexFill is read afresh on each run, so a repetition started for an earlier touch works
    // toward the latest choice.
    for (int i = 0; i < indexFill; ++i) {
        Image* s = star(i);
        if (!s) continue;
        s->setFillAmount(s->fillAmount() + kStarStep);
        // The clamp lets the fill reach exactly 1, after about fifty steps from empty. One full
        // star is enough to show the button, so a star left full by an earlier touch shows it at
        // the next run.
        if (s->fillAmount() == 1.0f) setShown(RateButton, true);
    }
}

void MainMenu::StarsDecreasing() {
    // Chosen stars are left to StarsFilling; a position the list lacks is skipped through star().
    for (int i = 0; i < 5; ++i) {
        if (i < indexFill) continue;
        if (Image* s = star(i)) s->setFillAmount(s->fillAmount() - kStarStep);
    }
}

}  // namespace vel
