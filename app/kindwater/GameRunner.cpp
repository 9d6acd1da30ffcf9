#include "app/kindwater/GameRunner.h"

#include <chrono>
#include <csignal>
#include <iostream>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>

#include "engine/assets/AssetFactory.h"
#include "engine/backend/Backend.h"
#include "engine/backend/null/NullBackend.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/LogSink.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/services/CloudLocation.h"
#include "engine/ui/UIRenderer.h"
#include "src/GameSetup.h"
#include "src/gameplay/Autoplay.h"
#include "src/ui/framework/DebugUI.h"
#include "src/save/GameDataManager.h"

namespace kindwater::app {
namespace {
volatile std::sig_atomic_t g_signalled = 0;
void OnSignal(int) { g_signalled = 1; }

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// A window when there is a display, SDL's offscreen driver when headless, and the null
// backend only when SDL cannot start at all.
std::unique_ptr<kw::Backend> MakeBackend(bool& headless) {
    if (!headless) {
        if (auto b = kw::SdlBackend::Create({})) return b;
        kw::Log::Warning("No window could be opened; running headless");
        headless = true;
    }
    if (auto b = kw::SdlBackend::Create({.headless = true})) return b;
    kw::Log::Warning("SDL's offscreen display did not start; nothing will be drawn");
    return std::make_unique<kw::NullBackend>();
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
    // The flag's location serves this run; without it the preferences name one (or none).
    if (!o.cloud.empty()) kw::CloudLocation::SetActive(kw::CloudLocation::Resolve(o.cloud));
    kw::Log::Info("Shipped data: ", kw::Application::dataPath());

    bool headless = o.headless;
    if (!headless && !HasDisplay()) {
        kw::Log::Warning("No display found (DISPLAY and WAYLAND_DISPLAY are unset); running headless");
        headless = true;
    }

    GameSetupOptions setup;
    setup.loadFromBundles = o.bundles;
    setup.china = o.china;
    if (!SetUpGame(setup)) return 1;
    // Scenes without the game's root (the gallery) still resolve their sprites and fonts; the
    // resource manager puts its own resolver in place once it is made.
    kw::AssetFactory::InstallDefaultResolver();

    std::unique_ptr<kw::Backend> backend = MakeBackend(headless);
    // Headless runs (tests, demos, soak runs) stay silent and never wait on a sound device.
    if (headless) kw::AudioMixer::ForceDummy(true);
    backend->SetDrawListSource(&kw::UIRenderer::BuildDrawList);
    backend->AttachToEngine();

    // A headless shot with no limit set ends the run: at its time, or after a second of play.
    std::optional<uint64_t> frameLimit = o.frames;
    std::optional<double> secondsLimit = o.seconds;
    if (headless && !o.screenshot.empty() && !frameLimit && !secondsLimit)
        secondsLimit = o.screenshotAt ? *o.screenshotAt : 1.0;
    bool shotDone = o.screenshot.empty();
    bool shotOk = true;

    if (!kw::SceneManager::LoadScene(o.scene)) {
        kw::Log::Error("Cannot start: the scene '", o.scene, "' did not load");
        return 1;
    }

    if (o.autoplay) Autoplay::Install();
    if (o.debug) DebugUI::InstallKey();
    if (o.fast && !headless) kw::Log::Warning("--fast only applies to headless runs; the window keeps real time");
    // Fast headless runs draw only the frames a screenshot needs; the rest is pure game time.
    const bool fast = headless && o.fast;
    if (fast) backend->SetDrawOnlyForScreenshots(true, &kw::UIRenderer::PrepareCanvases);
    // A fast run saves every game second, hundreds of times per real second: every record is
    // still written whole and in order, but reaches the disk at most once per real second.
    if (fast) GameDataManager::Instance()->PaceSyncs(1.0);

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    const float fixedDt = 1.f / 60.f;
    uint64_t frames = 0;
    bool startPending = o.startBattle;
    auto last = std::chrono::steady_clock::now();
    const auto headlessStart = last;
    double nextHour = 3600;
    int hours = 0;
    while (!kw::Application::isQuitRequested() && !g_signalled) {
        if (frameLimit && frames >= *frameLimit) break;
        if (secondsLimit && kw::Time::time() + 1e-9 >= *secondsLimit) break;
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
        } else if (!fast) {
            // Fixed frames, each shown at its own moment of real time: the idle economy runs
            // at the clock's pace, as it does in a window.
            const auto due = headlessStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                 std::chrono::duration<double>(static_cast<double>(frames) * fixedDt));
            std::this_thread::sleep_until(due);
        }
        backend->PumpEvents();
        bool shootNow = false;
        if (!shotDone) {
            const double after = kw::Time::time() + static_cast<double>(dt) * kw::Time::timeScale() + 1e-9;
            const bool lastFrame = (frameLimit && frames + 1 >= *frameLimit) || (secondsLimit && after >= *secondsLimit);
            shootNow = o.screenshotAt ? after >= *o.screenshotAt : lastFrame;
            if (shootNow) backend->RequestScreenshot(o.screenshot);
        }
        kw::Engine::Tick(dt);
        ++frames;
        if (fast && kw::Time::time() >= nextHour) {
            // The pace of a long fast run hour by hour: a day that runs slower than the one
            // before shows here (scripts/bench reads these lines).
            ++hours;
            nextHour += 3600;
            const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - headlessStart).count();
            kw::Log::Info("Fast play: ", hours, " h of game time in ", wall, " s");
        }
        if (shootNow) {
            shotDone = true;
            shotOk = backend->lastScreenshotOk();
        }
        if (startPending) startPending = !StartWhenReady();
    }
    if (!shotDone) {
        // The run ended before the chosen frame (or by a quit): the last state is the picture.
        if (o.screenshotAt)
            kw::Log::Warning("The game ended at ", kw::Time::time(), " s, before --screenshot-at ", *o.screenshotAt,
                             "; saving the last frame");
        backend->RequestScreenshot(o.screenshot);
        backend->DrawNow();
        shotOk = backend->lastScreenshotOk();
    }
    ShutDownGame(g_signalled != 0);
    // Quitting must not look like success when the progress of this run is not on disk.
    const std::string saveProblem = GameDataManager::Instance()->SaveProblem("save");
    kw::Engine::Reset();
    if (!saveProblem.empty()) {
        std::cerr << "kindwater: " << saveProblem << "\n";
        return 3;
    }
    return shotOk ? 0 : 1;
}

}  // namespace kindwater::app
