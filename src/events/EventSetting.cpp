/*
 * Carries out one step of a scripted event and then tells the EventActivator on the same object
 * how to go on. Activate picks the action from type and reads its settings from general-purpose
 * fields, so boolVar or floatVar means something different in each kind of step. Quick actions
 * continue through NextEvent at once, while waits, dialogue and some movements resume the event
 * later. ControlBoolean and ControlVariable write global tables that ConditionCheck reads to
 * choose a branch. A step without its target or component mostly logs the problem and lets the
 * event go on.
 */
#include "events/EventSetting.h"

#include <cstdint>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "combat/StatusC.h"
#include "events/AnimateText.h"
#include "events/EventActivator.h"
#include "events/GlobalConditionC.h"
#include "events/ImageFadeC.h"
#include "events/MovingLookingEvent.h"
#include "menus/MoveImage.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ReflectionBuilder.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/ARPGcameraC.h"

namespace vel {

namespace {

// The object's component of kind T, added when it has none (steps give their targets what they drive).
template <class T>
T& ensure(Object& o) {
    T* c = o.getComponent<T>();
    return c ? *c : *o.addComponent<T>();
}

}  // namespace

template <>
struct EnumNames<ParametersType> {
    using P = ParametersType;
    static constexpr std::pair<P, const char*> list[] = {
        {P::Dialogue, "Dialogue"},
        {P::Wait, "Wait"},
        {P::ActivateOtherEvent, "ActivateOtherEvent"},
        {P::SpawnPrefabAtObject, "SpawnPrefabAtObject"},
        {P::GoToEvent, "GoToEvent"},
        {P::FreezeAll, "FreezeAll"},
        {P::MoveObjectTowards, "MoveObjectTowards"},
        {P::EnableObject, "EnableObject"},
        {P::DisableObject, "DisableObject"},
        {P::DeleteObject, "DeleteObject"},
        {P::PlayLegacyAnimation, "PlayLegacyAnimation"},
        {P::PlayMecanimAnimation, "PlayMecanimAnimation"},
        {P::ControlBoolean, "ControlBoolean"},
        {P::ControlVariable, "ControlVariable"},
        {P::ConditionCheck, "ConditionCheck"},
        {P::PlayBGM, "PlayBGM"},
        {P::PlayOneShotAudio, "PlayOneShotAudio"},
        {P::ChangeScene, "ChangeScene"},
        {P::SetObjectLocation, "SetObjectLocation"},
        {P::SetObjectRotation, "SetObjectRotation"},
        {P::SetObjectAtObjectPosition, "SetObjectAtObjectPosition"},
        {P::LookAtTarget, "LookAtTarget"},
        {P::StopMovingAndLooking, "StopMovingAndLooking"},
        {P::SetParent, "SetParent"},
        {P::Unparent, "Unparent"},
        {P::AmbientEditor, "AmbientEditor"},
        {P::LightEditor, "LightEditor"},
        {P::FadeImage, "FadeImage"},
        {P::MoveImage, "MoveImage"},
        {P::ScreenShake, "ScreenShake"},
        {P::BreakEvent, "BreakEvent"},
        {P::SetCameraTarget, "SetCameraTarget"},
        {P::LockCamera, "LockCamera"},
        {P::AddCash, "AddCash"},
        {P::AddSkillPoint, "AddSkillPoint"},
        {P::AddStatusPoint, "AddStatusPoint"},
        {P::AddItem, "AddItem"},
        {P::AddEquipment, "AddEquipment"},
        {P::SetTimeScale, "SetTimeScale"},
        {P::AddQuest, "AddQuest"},
        {P::SendMessage, "SendMessage"}};
};
template <>
struct EnumNames<IntValueSet> {
    static constexpr std::pair<IntValueSet, const char*> list[] = {{IntValueSet::Equal, "Equal"},
                                                                   {IntValueSet::Plus, "Plus"},
                                                                   {IntValueSet::Minus, "Minus"},
                                                                   {IntValueSet::Multiply, "Multiply"},
                                                                   {IntValueSet::Divide, "Divide"}};
};
template <>
struct EnumNames<ConditionChecker> {
    using C = ConditionChecker;
    static constexpr std::pair<C, const char*> list[] = {
        {C::GreaterOrEqual, "GreaterOrEqual"}, {C::Greater, "Greater"}, {C::Equal, "Equal"},
        {C::LessOrEqual, "LessOrEqual"},       {C::Less, "Less"},       {C::NotEqual, "NotEqual"}};
};
template <>
struct EnumNames<CondiCheckForm> {
    static constexpr std::pair<CondiCheckForm, const char*> list[] = {{CondiCheckForm::Variable, "Variable"},
                                                                      {CondiCheckForm::Boolean, "Boolean"}};
};

VEL_REFLECT(EventSetting) {
    using E = EventSetting;
    // The member called type is exposed under the name stepType.
    r.field("stepType", &E::type)
        .field("message", &E::message)
        .field("target", &E::target)
        .field("target2", &E::target2);
    r.field("targetIsPlayer", &E::targetIsPlayer)
        .field("floatVar", &E::floatVar)
        .field("floatVar2", &E::floatVar2);
    r.field("floatVar3", &E::floatVar3).field("floatVar4", &E::floatVar4).field("floatVar5", &E::floatVar5);
    r.field("vector3Var", &E::vector3Var)
        .field("vector3Var2", &E::vector3Var2)
        .field("vector2Var", &E::vector2Var);
    r.field("objectVar", &E::objectVar).field("prefabVar", &E::prefabVar);
    r.field("msgString", &E::msgString).field("msgString2", &E::msgString2);
    r.field("intVar", &E::intVar)
        .field("intVar2", &E::intVar2)
        .field("intVar3", &E::intVar3)
        .field("intVar4", &E::intVar4);
    r.field("boolVar", &E::boolVar).field("boolVar2", &E::boolVar2).field("boolVar3", &E::boolVar3);
    r.field("boolVar4", &E::boolVar4).field("boolVar5", &E::boolVar5);
    r.field("sendBack", &E::sendBack).field("stopMoving", &E::stopMoving);
    r.field("animClip", &E::animClip).field("audiClip", &E::audiClip);
    r.field("stringVar", &E::stringVar).field("stringVar2", &E::stringVar2);
    r.field("colorVar", &E::colorVar).field("colorVar2", &E::colorVar2).field("colorVar3", &E::colorVar3);
    r.field("matVar", &E::matVar).field("lightVar", &E::lightVar).field("lightIntesity", &E::lightIntesity);
    r.field("imageVar", &E::imageVar).field("imageVar2", &E::imageVar2).field("textBoxVar", &E::textBoxVar);
    r.field("showText", &E::showText).field("nameText", &E::nameText).field("spriteVar", &E::spriteVar);
    r.field("math", &E::math).field("condi", &E::condi).field("condiForm", &E::condiForm);
    r.field("note", &E::note).field("noteId", &E::noteId);
    r.op("Activate", &E::Activate).op("NextEvent", &E::NextEvent).op("GoToEvent", &E::GoToEvent);
    r.op("FinishDialogue", &E::FinishDialogue);
}

// Empties the cached player and both tables that ControlBoolean and ControlVariable write, so
// conditions start again from false and 0.
void EventSetting::resetGlobals() {
    mainPlayer.reset();
    for (bool& b : globalBoolean) b = false;
    for (int& i : globalInt) i = 0;
}

EventActivator* EventSetting::activator() const {
    return getComponent<EventActivator>();
}

Object* EventSetting::findPlayer() {
    // The tag search runs only while the cached handle is empty.
    if (!mainPlayer) mainPlayer = engine().findWithTag("Player");
    return mainPlayer.get();
}

// With targetIsPlayer set, the target field is ignored. The result can be null, so callers must
// test it before use.
Object* EventSetting::stepTarget() {
    if (!targetIsPlayer) return target.get();
    return GlobalConditionC::findPlayer(engine());
}

bool EventSetting::validGlobalIndex(int index, const char* what) {
    // Must pass before either global table is indexed: 0 and 299 are accepted, -1 and 300 are
    // logged and refused.
    if (index >= 0 && index < kGlobalCount) return true;
    Log::error(std::string("Event step: ") + what + " index " + std::to_string(index) +
               " is outside 0 to 299; the step is skipped");
    return false;
}

// Advances the activator's index, not a position of this step's own, so a step must call it only
// once when it finishes; a second call would skip a step.
void EventSetting::NextEvent() {
    EventActivator* a = activator();
    if (!a) return;
    const int count = static_cast<int>(a->steps().size());
    // With three steps, runEvent 1 becomes 2 and step 2 runs. From 2 the test 2 < 2 fails and the
    // event ends.
    if (a->runEvent < count - 1) {
        a->runEvent += 1;
        a->runStep(a->runEvent);
    } else {
        a->EndEvent();
    }
}

void EventSetting::GoToEvent(int id) {
    EventActivator* a = activator();
    if (!a) return;
    // Stored first, so a NextEvent from the new step counts on from id. An id past the last step
    // is caught in runStep, which ends the event.
    a->runEvent = id;
    a->runStep(id);
}

// By the time the wait is over the chain loop in runStep has returned, so this NextEvent starts a
// new loop from the stored index.
Routine EventSetting::waitThenNext(float seconds) {
    co_await wait(seconds);
    NextEvent();
}

// A case that breaks goes on to the NextEvent at the bottom. A case that returns keeps that call
// from happening, because it resumes later, has already picked another index, or leaves this
// chain. Choose between the two with care when adding a kind of step: both a missing and a doubled
// NextEvent change the order of the event.
void EventSetting::Activate() {
    using P = ParametersType;
    Engine& eng = engine();
    switch (type) {
        case P::Dialogue:
            startDialogue();
            return;
        case P::Wait:
            startRoutine(waitThenNext(floatVar));
            return;
        case P::ActivateOtherEvent:
            if (Object* o = objectVar.get())
                if (auto* other = o->getComponent<EventActivator>()) other->ActivateEvent();
            return;
        case P::SpawnPrefabAtObject: {
            // Either the player or the target gives the place and the rotation of the copy. If the
            // prefab or the place is missing, nothing is spawned and the event still goes on.
            Object* at = targetIsPlayer ? GlobalConditionC::findPlayer(eng) : target.get();
            if (!prefabVar) {
                Log::info("You didn't assign Prefab yet");
            } else if (!at) {
                Log::info(targetIsPlayer ? "No Player in the scene"
                                         : "You didn't assign Spawn at Target yet");
            } else {
                Object* copy =
                    eng.instantiate(*prefabVar, at->transform().position(), at->transform().rotation());
                if (copy && !msgString.empty()) copy->sendMessage(msgString);
            }
            break;
        }
        case P::GoToEvent:
            GoToEvent(intVar);
            // Must not break: GoToEvent(4) has just queued step 4, and NextEvent would then move
            // on to 5 and replace it, so step 4 would never run.
            return;
        case P::FreezeAll:
            GlobalConditionC::freezeAll = boolVar;
            break;
        case P::MoveObjectTowards:
            moveObjectTowards();
            return;
        case P::EnableObject:
        case P::DisableObject:
        case P::DeleteObject:
            // One lookup serves three kinds of step. For the two that are not a delete, comparing
            // type with EnableObject yields the active flag: true to enable, false to disable.
            if (Object* t = stepTarget()) {
                if (type == P::DeleteObject)
                    eng.destroy(t);
                else
                    t->setActive(type == P::EnableObject);
            } else {
                Log::info("You didn't assign Target yet");
            }
            break;
        case P::PlayLegacyAnimation:
            playLegacyAnimation();
            break;
        case P::PlayMecanimAnimation:
            playMecanimAnimation();
            break;
        case P::ControlBoolean:
            if (validGlobalIndex(intVar, "ControlBoolean")) globalBoolean[intVar] = boolVar;
            break;
        case P::ControlVariable:
            controlVariable();
            break;
        case P::ConditionCheck:
            conditionCheck();
            return;
        case P::PlayBGM:
        case P::PlayOneShotAudio:
            playAudio();
            break;
        case P::ChangeScene:
            changeScene();
            return;
        case P::SetObjectLocation:
            // The vector is relative to the object's parent, so the same numbers place a child and
            // an unparented object differently.
            if (Object* t = stepTarget())
                t->transform().setLocalPosition(vector3Var);
            else
                Log::info("You didn't assign Target yet");
            break;
        case P::SetObjectRotation:
            // When target2 is set its angles win, and they replace the ones stored in vector3Var.
            if (Object* t2 = target2.get()) vector3Var = t2->transform().eulerAngles();
            if (Object* t = stepTarget())
                t->transform().setEulerAngles(vector3Var);
            else
                Log::info("You didn't assign Target yet");
            break;
        case P::SetObjectAtObjectPosition: {
            Object* t = stepTarget();
            Object* t2 = target2.get();
            if (!t)
                Log::info("You didn't assign Target yet");
            else if (!t2)
                Log::info("You didn't assign Destination Object at Target yet");
            else {
                t->transform().setPosition(t2->transform().position());
                t->transform().setRotation(t2->transform().rotation());
            }
            break;
        }
        case P::LookAtTarget:
            lookAtTarget();
            break;
        case P::StopMovingAndLooking:
            if (Object* t = stepTarget()) {
                if (auto* m = t->getComponent<MovingLookingEvent>()) {
                    // The two flags are independent, and a false one leaves that motion as it is.
                    // With boolVar alone, the object stops walking but keeps looking.
                    if (boolVar) m->onMoving = false;
                    if (boolVar2) m->onLooking = false;
                }
            } else {
                Log::info("You didn't assign Target yet");
            }
            break;
        case P::SetParent:
            // The player replaces the configured parent when boolVar is set. If no player is
            // found, target2 is empty and the next line changes nothing.
            if (boolVar) target2 = GlobalConditionC::findPlayer(eng);
            if (Object* t = stepTarget(); t && target2) t->transform().setParent(&target2->transform());
            break;
        case P::Unparent:
            // A null parent detaches the object from its current one.
            if (Object* t = stepTarget()) t->transform().setParent(nullptr);
            break;
        case P::AmbientEditor:
            editAmbience();
            break;
        case P::LightEditor:
            editLight();
            break;
        case P::FadeImage:
            fadeImage();
            break;
        case P::MoveImage:
            moveImage();
            break;
        case P::ScreenShake:
            // A camera without ARPGcameraC is sent a Shake message instead, which carries
            // floatVar2 only.
            if (Object* cam = eng.findWithTag("MainCamera")) {
                if (auto* follow = cam->getComponent<ARPGcameraC>())
                    follow->Shake(floatVar, floatVar2);
                else
                    cam->sendMessage("Shake", floatVar2);
            }
            break;
        case P::SetCameraTarget:
            // Assigned both ways, so a step with boolVar2 false also releases a camera that was
            // frozen earlier, for example by lockCam.
            GlobalConditionC::freezeCam = boolVar2;
            if (Object* cam = eng.findWithTag("MainCamera")) {
                Object* t = stepTarget();
                if (auto* follow = cam->getComponent<ARPGcameraC>()) follow->SetNewTarget(t);
                // Puts the camera at the target's own position and rotation straight away.
                if (boolVar3 && t) {
                    cam->transform().setPosition(t->transform().position());
                    cam->transform().setRotation(t->transform().rotation());
                }
            }
            break;
        case P::BreakEvent:
            if (EventActivator* a = activator()) a->EndEvent();
            // EndEvent has set runEvent back to 0. Breaking here would let NextEvent carry on with
            // step 1 of the event that was just ended.
            return;
        case P::LockCamera:
            GlobalConditionC::freezeCam = boolVar;
            break;
        case P::AddCash:
        case P::AddSkillPoint:
        case P::AddStatusPoint:
        case P::AddItem:
        case P::AddEquipment:
        case P::AddQuest:
            break;  // the role-playing extras are not part of this game
        case P::SetTimeScale:
            // The scale stays after the event, since EndEvent does not restore it. At 0,
            // ActivateTrigger refuses key-triggered starts, while dialogue keeps typing on
            // unscaled time.
            eng.time().timeScale = floatVar3;
            break;
        // Without a target the message goes to the object that holds this step.
        case P::SendMessage:
            (target ? *target : object()).sendMessage(msgString);
            break;
    }
    // Shared exit of the cases that break, including those that only logged a missing target.
    NextEvent();
}

void EventSetting::playLegacyAnimation() {
    Object* t = stepTarget();
    Animation* animation = t ? t->getComponent<Animation>() : nullptr;
    if (!animation) {
        Log::info("Target not have Animation Component");
        return;
    }
    // boolVar turns the step into a stop for the named clip, and the layer is then left alone.
    if (boolVar) {
        animation->stop(animClip);
        return;
    }
    // The layer is set before the clip starts, so it plays on the intended layer from its first
    // frame. A clip with no state keeps whatever layer it has.
    if (AnimationState* state = animation->state(animClip)) state->layer = intVar;
    animation->playQueued(animClip, QueueMode::PlayNow);
}

void EventSetting::playMecanimAnimation() {
    Object* t = stepTarget();
    Animator* animator = t ? t->getComponent<Animator>() : nullptr;
    if (!animator) {
        Log::info("Target not have Animator Component");
        return;
    }
    // Either fires the trigger named in stringVar, leaving the change of state to the animator, or
    // plays animClip directly.
    if (boolVar)
        animator->setTrigger(stringVar);
    else
        animator->play(animClip);
}

void EventSetting::playAudio() {
    Object* t = stepTarget();
    if (!t) {
        Log::info("No Audio Source");
        return;
    }
    AudioSource* source = t->getComponent<AudioSource>();
    if (!source) {
        source = &ensure<AudioSource>(*t);
        // Only a source added here is changed, so that it does not start by itself; one that was
        // already on the object keeps its own setting.
        source->playOnAwake = false;
    }
    // Tested before boolVar, so the stop option applies to PlayBGM alone. A one-shot leaves the
    // clip and loop fields of the source as they were.
    if (type == ParametersType::PlayOneShotAudio) {
        source->playOneShot(audiClip);
    } else if (boolVar) {
        source->stop();
    } else {
        // The clip and loop fields must be set before play, which takes no arguments and starts
        // what the source holds.
        source->clip = audiClip;
        source->loop = boolVar2;
        source->play();
    }
}

void EventSetting::editAmbience() {
    RenderSettings* settings = RenderSettings::current(engine());
    if (!settings) {
        Log::info("No RenderSettings in the scene");
        return;
    }
    // Fog colour and density are overwritten each time, so a step meant only to change the skybox
    // must repeat the fog values it wants to keep. An empty matVar keeps the current skybox.
    settings->fogColor = colorVar;
    settings->fogDensity = floatVar;
    if (!matVar.empty()) settings->skybox = MaterialRef::named(matVar);
}

void EventSetting::editLight() {
    Light* light = lightVar ? lightVar->getComponent<Light>() : nullptr;
    if (!light) {
        Log::info("No Light Source");
        return;
    }
    // The step sets these four values together; there is no way to leave one out, so each needs
    // its intended value even if only the colour should change.
    light->color = colorVar;
    light->intensity = lightIntesity;
    light->bounceIntensity = floatVar2;
    light->shadowStrength = floatVar3;
}

void EventSetting::fadeImage() {
    Object* o = imageVar.get();
    if (!o || !o->getComponent<Image>()) {
        Log::info("You didn't assign Image");
        return;
    }
    // The component is reused on later fades of the same image. The event does not wait for the
    // fade, so a Wait step must follow if the next step depends on it.
    auto* fade = &ensure<ImageFadeC>(*o);
    fade->Fade(colorVar, colorVar2, floatVar3);
}

void EventSetting::moveImage() {
    Object* o = imageVar.get();
    if (!o) {
        Log::info("You didn't assign Image");
        return;
    }
    o->setActive(true);
    auto* mover = &ensure<MoveImage>(*o);
    // Assigned even when false, so a later step can stop a movement an earlier one started. The
    // destination and speed are then left untouched.
    mover->onMoving = boolVar4;
    if (boolVar4) {
        mover->destinationPosition = vector3Var;
        mover->speed = floatVar4;
    }
    // Scaling is switched separately, so a step can move, resize, do both, or stop both.
    mover->onScaling = boolVar2;
    if (boolVar2) {
        mover->size = vector2Var;
        mover->scalingSpeed = floatVar5;
    }
}

// Shows the dialogue objects and hands the line to the typer on the label. The event then rests on
// this step until the typer calls FinishDialogue.
void EventSetting::startDialogue() {
    Text* label = showText.get();
    if (!label) {
        Log::info("You didn't Text source yet");
        return;
    }
    label->object().setActive(true);
    if (Object* img = imageVar.get()) {
        img->setActive(true);
        if (auto* i = img->getComponent<Image>()) i->color = colorVar;
    }
    if (Object* img = imageVar2.get()) {
        img->setActive(true);
        if (auto* i = img->getComponent<Image>()) i->color = colorVar3;
    }
    if (Object* box = textBoxVar.get()) box->setActive(true);
    if (Text* name = nameText.get()) {
        name->object().setActive(true);
        name->text = stringVar;
    }
    auto* typer = &ensure<AnimateText>(label->object());
    // A typer already on the label may have been disabled, and it must be enabled for its updates
    // to type.
    typer->setEnabled(true);
    // Removes the previous line now rather than at the typer's next update.
    label->text.clear();
    // Several steps can share one label and so one typer. The source has to be replaced for each
    // line, or the closing press would finish an earlier step.
    typer->source = this;
    typer->StartAnimate(message);
}

void EventSetting::FinishDialogue() {
    if (Object* o = imageVar.get()) o->setActive(false);
    if (Object* o = imageVar2.get()) o->setActive(false);
    if (Object* o = textBoxVar.get()) o->setActive(false);
    if (Text* t = showText.get()) t->object().setActive(false);
    if (Text* t = nameText.get()) t->object().setActive(false);
    // Must come after the hiding. The next step may be a dialogue on the same label and images,
    // and it shows them inside this call; hiding them afterwards would blank the new line.
    NextEvent();
}

void EventSetting::moveObjectTowards() {
    if (boolVar5) target2 = GlobalConditionC::findPlayer(engine());
    Object* t = stepTarget();
    if (!t || !target2) {
        Log::info(!t ? "You didn't assign Target yet" : "You didn't assign Destination Object at Target yet");
        // With nothing to move or nowhere to go, the event carries on instead of waiting for an
        // arrival.
        NextEvent();
        return;
    }
    auto* m = &ensure<MovingLookingEvent>(*t);
    m->destinationObject = target2;
    m->moveSpeed = floatVar;
    m->useCharacterController = boolVar;
    m->reachDistance = floatVar2;
    m->sendMsgWhenReact = msgString;
    m->stopWhenReach = stopMoving;
    m->onMoving = true;
    // Looking is only ever switched on here. A false boolVar2 leaves an earlier look in force,
    // which LookAtTarget or StopMovingAndLooking can end.
    if (boolVar2) {
        m->lookAtObject = target2;
        m->lockYAngle = boolVar3;
        m->onLooking = true;
    }
    // Without sendBack the object keeps moving while the following steps run.
    if (!sendBack) {
        NextEvent();
        return;
    }
    // The mover gets this step to report to, and NextEvent is not called here, so the event holds
    // until the step is told to continue.
    m->source = this;
    m->stopSending = false;
}

void EventSetting::lookAtTarget() {
    if (boolVar3) target2 = findPlayer();
    Object* t = stepTarget();
    if (!t || !target2) {
        Log::info(!t ? "You didn't assign Target yet" : "You didn't assign Look At Object at Target yet");
        return;
    }
    if (!boolVar) {
        // Continuous looking is switched off first, or it would turn the object away again after
        // this single turn.
        if (auto* m = t->getComponent<MovingLookingEvent>()) m->onLooking = false;
        glm::vec3 at = target2->transform().position();
        // Uses the object's own height, so it turns without tilting: from height 0, a target at
        // height 3 is looked at as if it were at 0.
        if (boolVar2) at.y = t->transform().position().y;
        // At zero distance there is no direction to face, so the rotation stays.
        if (glm::length(at - t->transform().position()) > 0.0f) t->transform().lookAt(at);
        return;
    }
    auto* m = &ensure<MovingLookingEvent>(*t);
    m->lookAtObject = target2;
    m->lockYAngle = boolVar2;
    m->lookSpeed = floatVar;
    // From here the component keeps turning the object after the step is over, until something
    // clears this flag.
    m->onLooking = true;
}

void EventSetting::controlVariable() {
    if (!validGlobalIndex(intVar, "ControlVariable")) return;
    // Whole numbers wrap around like the game's other 32-bit arithmetic.
    const auto a = static_cast<std::uint32_t>(globalInt[intVar]);
    // Unsigned arithmetic wraps by definition, where signed overflow would be undefined:
    // 2147483647 plus 1 becomes -2147483648.
    const auto b = static_cast<std::uint32_t>(intVar2);
    int& v = globalInt[intVar];
    switch (math) {
        case IntValueSet::Equal:
            v = intVar2;
            break;
        case IntValueSet::Plus:
            v = static_cast<int>(a + b);
            break;
        case IntValueSet::Minus:
            v = static_cast<int>(a - b);
            break;
        case IntValueSet::Multiply:
            v = static_cast<int>(a * b);
            break;
        case IntValueSet::Divide:
            // Dividing by 0 stores 0 instead of stopping the program. Other divisions drop the
            // fraction towards zero, so -7 divided by 2 gives -3.
            if (intVar2 == 0)
                v = 0;
            else if (intVar2 == -1)
                v = static_cast<int>(0u - a);  // the lowest value divided by -1 wraps
            else
                v = v / intVar2;
            break;
    }
}

void EventSetting::conditionCheck() {
    EventActivator* a = activator();
    if (!a) return;
    bool holds = false;
    // A bad index leaves holds false, so the event takes the intVar4 branch and does not stop.
    if (validGlobalIndex(intVar, "ConditionCheck")) {
        // boolVar chooses the table; the comparison in condi matters only for numbers.
        if (boolVar) {
            holds = globalBoolean[intVar];
        } else {
            const int v = globalInt[intVar];
            switch (condi) {
                case ConditionChecker::GreaterOrEqual:
                    holds = v >= intVar2;
                    break;
                case ConditionChecker::Greater:
                    holds = v > intVar2;
                    break;
                case ConditionChecker::Equal:
                    holds = v == intVar2;
                    break;
                case ConditionChecker::LessOrEqual:
                    holds = v <= intVar2;
                    break;
                case ConditionChecker::Less:
                    holds = v < intVar2;
                    break;
                case ConditionChecker::NotEqual:
                    holds = v != intVar2;
                    break;
            }
        }
    }
    const std::string& msg = holds ? msgString : msgString2;
    // Sent before runEvent is set, so the branch below decides the next step even if the receiver
    // changed that index.
    if (!msg.empty()) object().sendMessage(msg);
    // With a variable at 7, GreaterOrEqual and intVar2 at 5, the test holds and step intVar3 runs.
    // These are absolute step indexes, not offsets from this step.
    a->runEvent = holds ? intVar3 : intVar4;
    a->runStep(a->runEvent);
}

void EventSetting::changeScene() {
    Object* p = GlobalConditionC::findPlayer(engine());
    // The spawn point name has to be on the player before the load is requested, and it is written
    // only if the player has a StatusC.
    if (boolVar && p)
        if (auto* status = p->getComponent<StatusC>()) status->spawnPointName = stringVar2;
    for (Object* mount : engine().findAllWithTag("Mount")) mount->sendMessage("DestroySelf");
    // The step does not call NextEvent, so the steps after it on this object are not run from
    // here.
    engine().loadScene(stringVar);
}

}  // namespace vel
