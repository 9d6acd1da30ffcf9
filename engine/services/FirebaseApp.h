#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/services/DependencyStatus.h"
#include "engine/services/FirebaseSettings.h"

namespace kw {

// The desktop stand-in for the analytics platform: a dependency check that answers, after its
// set time, the status of the platform settings, and a default app object. It collects and
// sends nothing: nothing leaves the machine.
class FirebaseApp {
public:
    using CheckDone = std::function<void(DependencyStatus)>;

    // The app object, made on first use.
    static FirebaseApp* DefaultInstance();
    const std::string& name() const { return m_name; }

    // Checks (and, where it could, repairs) the dependencies; done is called once with the
    // status, on the main thread, at the earliest on the next frame.
    static void CheckAndFixDependenciesAsync(CheckDone done);
    // Checks started since the last Reset.
    static int ChecksStarted();

    // The settings in use: read from Settings/Platform.json on first use unless set here.
    static const FirebaseSettings& Settings();
    static void Configure(const FirebaseSettings& settings);
    // Forgets the settings, the app object and every pending check (tests, engine reset).
    static void Reset();

private:
    std::string m_name = "[DEFAULT]";
};

}  // namespace kw
