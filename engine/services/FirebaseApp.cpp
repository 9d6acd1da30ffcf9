#include "engine/services/FirebaseApp.h"

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/services/FirebaseDependencyCheck.h"

namespace kw {
namespace {

struct State {
    std::optional<FirebaseSettings> settings;
    std::unique_ptr<FirebaseApp> app;
    std::vector<Ref<FirebaseDependencyCheck>> checks;
    int started = 0;
};

State& S() {
    static State s;
    return s;
}

}  // namespace

FirebaseApp* FirebaseApp::DefaultInstance() {
    State& s = S();
    if (!s.app) s.app = std::make_unique<FirebaseApp>();
    return s.app.get();
}

const FirebaseSettings& FirebaseApp::Settings() {
    State& s = S();
    if (!s.settings) s.settings = FirebaseSettings::FromFile(FirebaseSettings::DefaultPath());
    return *s.settings;
}

void FirebaseApp::Configure(const FirebaseSettings& settings) { S().settings = settings; }

void FirebaseApp::CheckAndFixDependenciesAsync(CheckDone done) {
    const FirebaseSettings& set = Settings();
    State& s = S();
    GameObject* go = GameObject::Create("FirebaseDependencyCheck");
    GameObject::DontDestroyOnLoad(go);
    auto* check = go->AddComponent<FirebaseDependencyCheck>();
    // Time and status are copied into the check, so a later Configure affects only checks started
    // after it.
    check->left = set.checkSeconds;
    check->status = set.status;
    check->done = std::move(done);
    // Checks that have finished leave empty references behind; clearing them here keeps the list
    // from growing with each call.
    std::erase_if(s.checks, [](const Ref<FirebaseDependencyCheck>& c) { return !c; });
    s.checks.emplace_back(check);
    ++s.started;
}

int FirebaseApp::ChecksStarted() { return S().started; }

void FirebaseApp::Reset() {
    State& s = S();
    for (auto& c : s.checks)
        if (FirebaseDependencyCheck* check = c.Get()) GameObject::DestroyImmediate(check->gameObject());
    s.checks.clear();
    s.settings.reset();
    s.app.reset();
    s.started = 0;
}

}  // namespace kw
