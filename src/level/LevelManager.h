#pragma once
// The mission of one level: kill given numbers of up to three named kinds (a quest level) or a
// number of any "Enemy" creatures (a kill-all level). Shows the progress as "3 / 10" and reports
// success to the level controller once.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace vel {

class Image;
class Text;

class LevelManager : public Component {
    VEL_COMPONENT(LevelManager)
  public:
    Handle<Text> _counter1, _counter2, _counter3;
    bool isTarget1 = false, isTarget2 = false, isTarget3 = false;
    int T_1 = 0, T_2 = 0, T_3 = 0;
    int OtherTotal = 0;
    bool IsQuestLevel = false;
    bool IsAllKilling = false;
    bool isLevelCompleted = false;
    Handle<Object> TargetIcon1, TargetIcon2, TargetIcon3;
    Handle<Image> Icon1, Icon2, Icon3;
    Handle<Text> AllCounter;
    bool isMate = false;
    Handle<Object> myMate;
    Handle<Object> LastLevelKillHint;
    Handle<Object> TargetImage;

    void Reset();
    void Set_SavedOnStart();
    void Func_CounterEnemy();
    // The kinds a quest level asks for and how many of each, read when the level started (the
    // target objects themselves may be dead and gone since).
    struct Goal {
        std::string kind;
        int count = 0;
    };
    std::vector<Goal> goals() const;
    // The mission in words for the start panel: "Hunt 2 Deer and 1 Rabbit.", "Kill all 6 enemies."
    std::string briefing() const;

    void onCreate() override { Reset(); }
    void onStart() override;
    void onUpdate() override { Func_CounterEnemy(); }

  private:
    struct Slot {
        bool& used;
        std::string& key;
        int& target;
        Handle<Object>& targetObject;
        Handle<Image>& icon;
        Handle<Text>& text;
    };
    Slot slot(int index);
    void resetCounters();

    std::string _saveCount1, _saveCount2, _saveCount3;
};

}  // namespace vel
