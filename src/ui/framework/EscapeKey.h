#pragma once

namespace kindwater {

// The Escape key (and a phone's back key): closes the topmost window that a click on its
// background would close; with none, it asks first and quits on a second press within two
// seconds.
class EscapeKey {
public:
    static constexpr double kConfirmSeconds = 2.0;
    static void Install();
    // True: the key was taken (always, once installed).
    static bool Handle();
};

}  // namespace kindwater
