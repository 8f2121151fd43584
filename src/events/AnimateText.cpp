/*
 * Builds a line in showText_ and copies it to the label while begin_ is set. StartAnimate rewinds
 * the position and sets begin_, and onUpdate then adds characters until the line is full and
 * begin_ drops. DoneText reads the same flag: during typing it fills in the rest, afterwards it
 * passes control to the step in source, whose FinishDialogue may start the next line on this same
 * component.
 */
#include "events/AnimateText.h"

#include "events/EventSetting.h"
#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"
#include "platform/ui/Text.h"

namespace vel {

VEL_REFLECT(AnimateText) {
    r.field("textUI", &AnimateText::textUI)
        .field("delay", &AnimateText::delay)
        .field("wordComplete", &AnimateText::wordComplete);
    r.op("DoneText", &AnimateText::DoneText).op("Baga", &AnimateText::Baga);
}

void AnimateText::onStart() {
    if (!textUI) textUI = getComponent<Text>();
    begin_ = true;
}

void AnimateText::StartAnimate(const std::string& strComplete) {
    if (!textUI) textUI = getComponent<Text>();
    i_ = 0;
    wordComplete = strComplete;
    showText_.clear();
    begin_ = true;
}

void AnimateText::onUpdate() {
    Text* label = textUI.get();
    if (!label) return;
    const Input& in = engine().input();
    if (in.pressed("e") || in.pressed("Return") || in.pressed("Fire1") || in.pressed("Jump")) {
        DoneText();
        // Closing the dialogue may hide this label; the line was already written in full.
        if (!isActiveAndEnabled()) return;
    }
    if (!begin_) return;
    // At most one character per update. With delay 0.05 and frames of 0.02 s, wait_ reaches 0.06
    // after three updates and the fourth one types.
    if (wait_ >= delay) {
        if (i_ < static_cast<int>(wordComplete.size())) showText_ += wordComplete[i_++];
        wait_ = 0.0f;
        if (i_ >= static_cast<int>(wordComplete.size())) begin_ = false;
    } else {
        wait_ += engine().time().unscaledDeltaTime;
    }
    label->text = showText_;
}

void AnimateText::DoneText() {
    if (begin_) {
        showText_ = wordComplete;
        i_ = static_cast<int>(wordComplete.size());
        if (Text* label = textUI.get()) label->text = showText_;
        begin_ = false;
        return;
    }
    if (EventSetting* s = source.get()) s->FinishDialogue();
}

void AnimateText::Baga() {
    startRoutine(bagaSequence());
}

Routine AnimateText::bagaSequence() {
    engine().time().timeScale = 1.0f;
    co_await waitRealtime(1.5);
    begin_ = false;
}

}  // namespace vel
