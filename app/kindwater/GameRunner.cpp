#include "app/kindwater/GameRunner.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/LogSink.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "src/GameSetup.h"
#include "src/core/GameBase.h"
#include "src/gameplay/Battle.h"

namespace kindwater::app {
namespace {
volatile std::sig_atomic_t g_signalled = 0;
void OnSignal(int) { g_signalled = 1; }

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}
}  // namespace

int RunGame(const GameOptions& o) {
    kw::LogLevel level = kw::LogLevel::Info;
    kw::Log::ParseLevel(o.logLevel, level);
    kw::Log::SetLevel(level);
    if (!o.dataDir.empty()) kw::Application::SetDataDirOverride(o.dataDir);
    if (kw::Application::EnsureDirectory(kw::Application::logDirectory()))
        kw::Log::AddSink(std::make_shared<kw::FileSink>(kw::Application::logDirectory() + "/kindwater.log"));
    if (o.seed) kw::Random::InitState(*o.seed);

    bool headless = o.headless;
    if (!headless && !HasDisplay()) {
        kw::Log::Warning("No display found (DISPLAY and WAYLAND_DISPLAY are unset); running headless");
        headless = true;
    }

    GameSetupOptions setup;
    setup.loadFromBundles = o.bundles;
    if (!SetUpGame(setup)) return 1;

    if (!kw::SceneManager::LoadScene(o.scene)) {
        kw::Log::Error("Cannot start: the scene '", o.scene, "' did not load");
        return 1;
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    const float fixedDt = 1.f / 60.f;
    uint64_t frames = 0;
    bool startPending = o.startBattle;
    auto last = std::chrono::steady_clock::now();
    while (!kw::Application::isQuitRequested() && !g_signalled) {
        if (o.frames && frames >= *o.frames) break;
        if (o.seconds && kw::Time::time() + 1e-9 >= *o.seconds) break;
        float dt = fixedDt;
        if (!headless) {
            const auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
            // Pace to the target frame rate; a long stall counts as at most a tenth of a second.
            const int fps = kw::Time::targetFrameRate() > 0 ? kw::Time::targetFrameRate() : 60;
            const float frame = 1.f / static_cast<float>(fps);
            if (dt < frame) {
                std::this_thread::sleep_for(std::chrono::duration<float>(frame - dt));
                const auto after = std::chrono::steady_clock::now();
                dt += std::chrono::duration<float>(after - now).count();
                last = after;
            }
            if (dt > 0.1f) dt = 0.1f;
        }
        kw::Engine::Tick(dt);
        ++frames;
        if (startPending) {
            GameBase* root = GameBase::Instance();
            if (root && root->IsReady()) {
                startPending = false;
                if (Battle* battle = Battle::Instance()) battle->StartBattle();
                else kw::Log::Error("--start-battle: the first scene has no Battle; nothing to start");
            }
        }
    }
    ShutDownGame(g_signalled != 0);
    kw::Engine::Reset();
    return 0;
}

}  // namespace kindwater::app
