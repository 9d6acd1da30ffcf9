/*
 * Adds up unscaled frame time while open; OnOpen zeroes it, so a reopened window gets the full
 * wait again.
 */
#include "src/ui/framework/WaitingUI.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace kindwater {

void WaitingUI::OnOpen() {
    UIBase::OnOpen();
    currentTime = 0;
}

void WaitingUI::Update() {
    currentTime += kw::Time::unscaledDeltaTime();
    if (currentTime > MaxTime) {
        kw::Log::Warning(kTimeOutWarning);
        Close();
    }
}

}  // namespace kindwater
