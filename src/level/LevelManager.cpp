/*
 * Follows a level's mission by polling kill counts every update. Creation zeroes the stored count
 * of each target kind, start-up remembers the kind names as store keys and shows the icons, and
 * updates compare the counts with the targets. Quest counts come from the progress store under the
 * character's name, while the kill-all count comes from GameCntroller. The keys must be read at
 * start, because later updates no longer look at the target objects.
 */
#include "level/LevelManager.h"

#include <utility>
#include <vector>

#include "combat/StatusC.h"
#include "level/GameCntroller.h"
#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"
#include "platform/minimap/MiniMapItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace vel {

VEL_REFLECT(LevelManager) {
    r.field("_counter1", &LevelManager::_counter1)
        .field("_counter2", &LevelManager::_counter2)
        .field("_counter3", &LevelManager::_counter3)
        .field("isTarget1", &LevelManager::isTarget1)
        .field("isTarget2", &LevelManager::isTarget2)
        .field("isTarget3", &LevelManager::isTarget3)
        .field("T_1", &LevelManager::T_1)
        .field("T_2", &LevelManager::T_2)
        .field("T_3", &LevelManager::T_3)
        .field("OtherTotal", &LevelManager::OtherTotal)
        .field("IsQuestLevel", &LevelManager::IsQuestLevel)
        .field("IsAllKilling", &LevelManager::IsAllKilling)
        .field("TargetIcon1", &LevelManager::TargetIcon1)
        .field("TargetIcon2", &LevelManager::TargetIcon2)
        .field("TargetIcon3", &LevelManager::TargetIcon3)
        .field("Icon1", &LevelManager::Icon1)
        .field("Icon2", &LevelManager::Icon2)
        .field("Icon3", &LevelManager::Icon3)
        .field("AllCounter", &LevelManager::AllCounter)
        .field("isMate", &LevelManager::isMate)
        .field("myMate", &LevelManager::myMate)
        .field("LastLevelKillHint", &LevelManager::LastLevelKillHint)
        .field("TargetImage", &LevelManager::TargetImage);
    r.op("Reset", &LevelManager::Reset)
        .op("Set_SavedOnStart", &LevelManager::Set_SavedOnStart)
        .op("Func_CounterEnemy", &LevelManager::Func_CounterEnemy);
}

namespace {
// The kind a target object stands for: the first character status on it or its active children.
std::string kindOf(const Handle<Object>& target) {
    Object* o = target.get();
    if (!o) return {};
    // An inactive target is searched with its inactive children included, so a kind can be named
    // before its object is switched on.
    auto* status = o->getComponentInChildren<StatusC>(/*includeInactive=*/!o->activeInHierarchy());
    return status ? status->characterName : std::string();
}

std::string progress(int count, int target) {
    return std::to_string(count) + " / " + std::to_string(target);
}

void activate(Object* o) {
    if (o) o->setActive(true);
}
}  // namespace

// The slot holds references to the members, so writing s.key fills _saveCount1 to _saveCount3. It
// must not outlive this component. Index 3 is handled by the default branch.
LevelManager::Slot LevelManager::slot(int index) {
    switch (index) {
        case 1:
            return {isTarget1, _saveCount1, T_1, TargetIcon1, Icon1, _counter1};
        case 2:
            return {isTarget2, _saveCount2, T_2, TargetIcon2, Icon2, _counter2};
        default:
            return {isTarget3, _saveCount3, T_3, TargetIcon3, Icon3, _counter3};
    }
}

void LevelManager::Reset() {
    // The mission's counters start from nothing together: a level never starts with one of its
    // kinds already half counted from the last run.
    engine().store().writeTogether([this] { resetCounters(); });
}

void LevelManager::resetCounters() {
    for (int i = 1; i <= 3; ++i) {
        Slot s = slot(i);
        if (!s.used) continue;
        // The kind is looked up afresh because this runs at creation, before Set_SavedOnStart has
        // filled the keys.
        std::string kind = kindOf(s.targetObject);
        if (kind.empty()) {
            Log::error("Mission target " + std::to_string(i) + " of '" + object().name() +
                       "' has no character status; its kills cannot be counted");
            continue;
        }
        engine().store().setInt(kind, 0);
    }
}

void LevelManager::Set_SavedOnStart() {
    for (int i = 1; i <= 3; ++i) {
        Slot s = slot(i);
        if (!s.used) continue;
        // From here on the kill count is read under this name, even if the target object is
        // destroyed. A target without a character status leaves the key empty.
        s.key = kindOf(s.targetObject);
        if (Image* icon = s.icon.get()) {
            icon->object().setActive(true);
            Object* target = s.targetObject.get();
            // The icon keeps its own sprite when the target is gone or has no minimap item.
            if (auto* item = target ? target->getComponent<MiniMapItem>() : nullptr)
                icon->sprite = item->icon;
        }
        if (Text* text = s.text.get()) text->object().setActive(true);
    }
    if (isMate) activate(myMate.get());
    if (IsAllKilling) {
        activate(LastLevelKillHint.get());
        activate(TargetImage.get());
    }
}

std::vector<LevelManager::Goal> LevelManager::goals() const {
    std::vector<Goal> out;
    // A level that is not a quest gives an empty list, and so does a call made before
    // Set_SavedOnStart, since slots with empty keys are skipped.
    if (!IsQuestLevel) return out;
    const std::pair<bool, const std::string*> used[] = {
        {isTarget1, &_saveCount1}, {isTarget2, &_saveCount2}, {isTarget3, &_saveCount3}};
    const int targets[] = {T_1, T_2, T_3};
    for (int i = 0; i < 3; ++i)
        if (used[i].first && !used[i].second->empty()) out.push_back({*used[i].second, targets[i]});
    return out;
}

std::string LevelManager::briefing() const {
    std::vector<std::string> parts;
    // Reads the target objects rather than the saved keys, because the controller asks for the
    // briefing right after activating the level and the keys are only filled in onStart.
    const std::pair<bool, const Handle<Object>*> used[] = {
        {isTarget1, &TargetIcon1}, {isTarget2, &TargetIcon2}, {isTarget3, &TargetIcon3}};
    const int targets[] = {T_1, T_2, T_3};
    if (IsQuestLevel)
        for (int i = 0; i < 3; ++i)
            if (used[i].first && targets[i] > 0)
                parts.push_back(std::to_string(targets[i]) + " " + kindOf(*used[i].second));
    std::string text;
    if (!parts.empty()) {
        // The first part gets no separator, the last gets " and ", and others get a comma: three
        // parts give "Hunt 2 Deer, 1 Rabbit and 3 Wolf."
        text = "Hunt ";
        for (size_t i = 0; i < parts.size(); ++i)
            text += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
        text += ".";
    }
    if (IsAllKilling) {
        // The space is added only after a hunt sentence, so a pure kill-all mission does not start
        // with a blank.
        if (!text.empty()) text += " ";
        text += "Kill all " + std::to_string(OtherTotal) + (OtherTotal == 1 ? " enemy." : " enemies.");
    }
    if (isMate) text += std::string(text.empty() ? "" : " ") + "Find your mate.";
    return text;
}

void LevelManager::onStart() {
    Set_SavedOnStart();
}

void LevelManager::Func_CounterEnemy() {
    ProgressStore& store = engine().store();
    // A slot not in use has no key, and an empty key reads 0.
    auto count = [&](int i) {
        const std::string& key = slot(i).key;
        return key.empty() ? 0 : store.getInt(key);
    };
    GameCntroller* level = GameCntroller::ins.get();
    if (IsQuestLevel) {
        for (int i = 1; i <= 3; ++i)
            if (Text* text = slot(i).text.get()) text->text = progress(count(i), slot(i).target);
        // All three slots are compared, used or not. An unused slot counts 0, so its target must
        // stay 0 for the mission to be completable: targets 2, 1, 0 are met by counts 2, 1, 0.
        if (count(1) >= T_1 && count(2) >= T_2 && count(3) >= T_3 && !isLevelCompleted) {
            if (level) level->CanLevelUp(true);
            isLevelCompleted = true;
        }
    }
    if (IsAllKilling) {
        const int killed = level ? level->EnemyCount : 0;
        if (Text* text = AllCounter.get()) text->text = progress(killed, OtherTotal);
        // On a level with both mission types, whichever is met first ends it, and isLevelCompleted
        // holds back the second report. A total of 0 is met on the first update.
        if (killed >= OtherTotal && !isLevelCompleted) {
            if (level) level->CanLevelUp(true);
            isLevelCompleted = true;
        }
    }
}

}  // namespace vel
