#pragma once

#include "src/ui/framework/UIBase.h"

namespace kindwater {

// Shown while a request to a platform service runs; whoever opened it closes it when the answer
// comes. With no answer after MaxTime seconds of real time (slow motion does not stretch a
// network wait) it gives up, warns and closes itself.
class WaitingUI : public UIBase {
public:
    static constexpr const char* kTimeOutWarning = "链接超时请检查您的网络";

    float currentTime = 0;
    float MaxTime = 8;

    void OnOpen() override;
    void Update() override;
};

}  // namespace kindwater
