/*
 * Plays the closing animation, waits out the delay, then closes through UIBase; InClose keeps a
 * second call from starting another routine.
 */
#include "src/ui/framework/UIClose.h"

#include "engine/anim/Animator.h"

namespace kindwater {

void UIClose::TryClose(float seconds) {
    delay = seconds;
    if (InClose) return;
    StartRoutine(CloseAfterDelay());
}

kw::Routine UIClose::CloseAfterDelay() {
    InClose = true;
    if (kw::Animator* anim = Anim.Get()) anim->SetTrigger("Close");
    if (kw::GameObject* mute = Mute.Get()) mute->SetActive(true);
    co_await kw::Seconds(delay);
    Close();
}

}  // namespace kindwater
