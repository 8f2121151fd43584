#pragma once
// One step of a scripted event: a tagged record whose `type` selects the action and whose other
// fields are parameter slots read by that action. The steps of an event are the EventSetting
// components on its EventActivator's object, indexed from 0 in component order.
//
// Steps that reach parts this game does not carry (animations, audio, lights, the role-playing
// extras) log what they would need and go on with the next step.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/scene/Template.h"

namespace vel {

class EventActivator;
class Text;

enum class ParametersType {
    Dialogue = 0,
    Wait,
    ActivateOtherEvent,
    SpawnPrefabAtObject,
    GoToEvent,
    FreezeAll,
    MoveObjectTowards,
    EnableObject,
    DisableObject,
    DeleteObject,
    PlayLegacyAnimation,
    PlayMecanimAnimation,
    ControlBoolean,
    ControlVariable,
    ConditionCheck,
    PlayBGM,
    PlayOneShotAudio,
    ChangeScene,
    SetObjectLocation,
    SetObjectRotation,
    SetObjectAtObjectPosition,
    LookAtTarget,
    StopMovingAndLooking,
    SetParent,
    Unparent,
    AmbientEditor,
    LightEditor,
    FadeImage,
    MoveImage,
    ScreenShake,
    BreakEvent,
    SetCameraTarget,
    LockCamera,
    AddCash,
    AddSkillPoint,
    AddStatusPoint,
    AddItem,
    AddEquipment,
    SetTimeScale,
    AddQuest,
    SendMessage
};
enum class IntValueSet { Equal = 0, Plus, Minus, Multiply, Divide };
enum class ConditionChecker { GreaterOrEqual = 0, Greater, Equal, LessOrEqual, Less, NotEqual };
enum class CondiCheckForm { Variable = 0, Boolean };

class EventSetting : public Component {
    VEL_COMPONENT(EventSetting)
  public:
    static constexpr int kGlobalCount = 300;

    static inline Handle<Object> mainPlayer;
    static inline bool globalBoolean[kGlobalCount] = {};
    static inline int globalInt[kGlobalCount] = {};
    // Back to the values at program start (tests).
    static void resetGlobals();

    // In scene files this is "stepType": "type" already names the component there.
    ParametersType type = ParametersType::Dialogue;
    std::string message;
    Handle<Object> target, target2;
    bool targetIsPlayer = false;
    float floatVar = 2.0f, floatVar2 = 0.0f, floatVar3 = 1.0f, floatVar4 = 50.0f, floatVar5 = 50.0f;
    glm::vec3 vector3Var{0.0f}, vector3Var2{0.0f};
    glm::vec2 vector2Var{100.0f, 100.0f};
    Handle<Object> objectVar;  // the other event (ActivateOtherEvent)
    TemplateRef prefabVar;     // the copy to spawn (SpawnPrefabAtObject)
    std::string msgString, msgString2;
    int intVar = 0, intVar2 = 0, intVar3 = 0, intVar4 = 0;
    bool boolVar = false, boolVar2 = false, boolVar3 = false, boolVar4 = true, boolVar5 = false;
    bool sendBack = false, stopMoving = false;
    std::string animClip, audiClip;
    std::string stringVar, stringVar2;
    glm::vec4 colorVar{1.0f}, colorVar2{0.0f, 0.0f, 0.0f, 1.0f}, colorVar3{1.0f};
    std::string matVar;
    Handle<Object> lightVar;
    float lightIntesity = 0.5f;
    Handle<Object> imageVar, imageVar2, textBoxVar;
    Handle<Text> showText, nameText;
    std::string spriteVar;
    IntValueSet math = IntValueSet::Equal;
    ConditionChecker condi = ConditionChecker::GreaterOrEqual;
    CondiCheckForm condiForm = CondiCheckForm::Variable;
    std::string note, noteId;

    // Runs this step.
    void Activate();
    // Runs the next step of the event, or ends it after the last.
    void NextEvent();
    void GoToEvent(int id);
    // Closes the dialogue window this step opened and goes on.
    void FinishDialogue();

    // The player's transform owner, found by tag and cached; null when there is none.
    Object* findPlayer();

  private:
    EventActivator* activator() const;
    Object* stepTarget();
    Routine waitThenNext(float seconds);
    void playLegacyAnimation();
    void playMecanimAnimation();
    void playAudio();
    void editAmbience();
    void editLight();
    void fadeImage();
    void moveImage();
    void startDialogue();
    void moveObjectTowards();
    void lookAtTarget();
    void controlVariable();
    void conditionCheck();
    void changeScene();
    static bool validGlobalIndex(int index, const char* what);
};

}  // namespace vel
