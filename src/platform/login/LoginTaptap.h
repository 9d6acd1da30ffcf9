#pragma once
#include "src/platform/login/LoginHolder.h"

namespace kindwater {

// The account adapter of TapTap builds: its start-up brings the TapTap SDK up with the
// mainland-China settings; everything else is the base's.
class LoginTaptap : public LoginHolder {
public:
    kw::Routine Init() override;
};

}  // namespace kindwater
