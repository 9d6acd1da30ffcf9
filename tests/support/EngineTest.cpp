/*
 * Gives a test its own data directory and resets the engine's global state before and after it, so
 * that tests do not build on each other's leftovers. SetUp resets first and then installs the log
 * capture, the data directory and the random seed. Frames drives time by hand, and TearDown resets
 * again before it deletes the directory.
 */
#include "tests/support/EngineTest.h"

#include <atomic>
#include <unistd.h>

#include "engine/assets/AssetSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/i18n/Localization.h"

namespace kwtest {

std::string MakeTempDir(const std::string& tag) {
    static std::atomic<int> counter{0};
    // Null outside a running test; the directory is then named with none.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "none";
    // Names of parameterised tests contain slashes, which would otherwise become nested
    // directories.
    for (char& c : name)
        if (c == '/') c = '_';
    const std::filesystem::path dir = std::filesystem::path(KINDWATER_BINARY_DIR) / "test-data" /
                                      (tag + "-" + name + "-" + std::to_string(::getpid()) + "-" +
                                       std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

void EngineTest::SetUp() {
    kw::Engine::Reset();
    kw::AssetSystem::Reset();
    kw::Log::Reset();
    m_log = std::make_shared<kw::CaptureSink>();
    kw::Log::AddSink(m_log);
    m_dataDir = MakeTempDir("data");
    kw::Application::SetDataDirOverride(m_dataDir);
    kw::Application::ResetQuit();
    kw::PlayerPrefs::Unload();
    kw::Clock::ResetSource();
    kw::Random::InitState(12345);
    kw::Localization::Reset();
}

void EngineTest::TearDown() {
    kw::Engine::Reset();
    kw::AssetSystem::Reset();
    kw::PlayerPrefs::Unload();
    kw::Clock::ResetSource();
    kw::Log::Reset();
    kw::Application::ClearDataDirOverride();
    // With an error code a failed removal does not throw out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(m_dataDir, ec);
}

void EngineTest::Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) kw::Engine::Tick(dt);
}

}  // namespace kwtest
