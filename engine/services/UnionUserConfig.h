#pragma once

namespace kw {

// The app's wishes at union SDK set-up.
struct UnionUserConfig {
    bool logEnabled = false;  // the SDK writes its own lines to the debug log
};

}  // namespace kw
