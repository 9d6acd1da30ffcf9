/*
 * Gives the pool tests a component that counts its hooks and a fixture that serves real templates
 * from a folder. SetUp clears the shared asset state, registers the types and then selects the
 * data path and folder mode; TearDown puts the process-wide settings back, so that no later test
 * inherits them.
 */
#pragma once
#include <optional>
#include <string>

#include "engine/assets/AssetSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/data/Registry.h"
#include "engine/ui/UiControlTypes.h"
#include "engine/ui/UiTypes.h"
#include "src/GameTypes.h"
#include "src/res/IPoolable.h"
#include "src/res/ResourceManager.h"
#include "tests/support/EngineTest.h"

namespace kwtest {

// The component of the pooled fixture templates: counts its pool hooks.
struct PoolProbe : kw::Component, kindwater::IPoolable {
    int spawns = 0;
    int recycles = 0;
    void OnSpawn() override { ++spawns; }
    void OnRecycle() override { ++recycles; }
};

// A fresh resource manager over tests/fixtures/framework/assets, served from the folder.
class FrameworkAssetsTest : public EngineTest {
protected:
    using RM = kindwater::ResourceManager;

    void SetUp() override {
        EngineTest::SetUp();
        kw::AssetSystem::Reset();
        RM::ResetInstance();
        // Must be read before SetDataPath below overwrites it, since TearDown restores this value.
        m_oldDataPath = kw::Application::dataPath();
        kw::RegisterUiTypes(kw::Registry::Instance());
        kw::RegisterUiControlTypes(kw::Registry::Instance());
        kindwater::RegisterGameTypes(kw::Registry::Instance());
        kw::Registry::Instance().Component<PoolProbe>("PoolProbe");
        kw::Application::SetDataPath(std::string(KINDWATER_FIXTURES_DIR) + "/framework");
        RM::SetLoadAbOverride(false);
    }
    void TearDown() override {
        kw::AssetSystem::Reset();
        RM::ResetInstance();
        // An empty optional removes the override altogether, whereas false would keep forcing
        // folder mode on later tests.
        RM::SetLoadAbOverride(std::nullopt);
        kw::Application::SetDataPath(m_oldDataPath);
        EngineTest::TearDown();
    }

private:
    std::string m_oldDataPath;
};

}  // namespace kwtest
