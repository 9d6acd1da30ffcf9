#pragma once
#include <algorithm>
#include <cctype>
#include <string>

#include "engine/assets/AssetSystem.h"
#include "app/tool/BundleBuilder.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/data/AssetRef.h"
#include "engine/data/Registry.h"
#include "tests/support/EngineTest.h"

namespace kwtest {

// The one component the fixture templates carry: it names another asset.
struct ResTestHolder : kw::Component {
    kw::AssetRef<kw::Object> asset;
};

inline std::string FixtureAssets() { return std::string(KINDWATER_FIXTURES_DIR) + "/assets"; }

// The engine's tests name bundles simply; the game's rule is tested with the game.
inline std::string SimpleBundleName(const std::string& path) {
    std::string name = path;
    std::replace(name.begin(), name.end(), '/', '.');
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name + ".ab";
}

// A fresh engine and asset system, with tests/fixtures/assets as the built-in folder.
class AssetTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        kw::AssetSystem::Reset();
        m_oldDataPath = kw::Application::dataPath();
        kw::Application::SetDataPath(KINDWATER_FIXTURES_DIR);
        kw::Registry::Instance().Component<ResTestHolder>("ResTestHolder").Field("asset", &ResTestHolder::asset);
    }
    void TearDown() override {
        kw::AssetSystem::Reset();
        kw::Application::SetDataPath(m_oldDataPath);
        EngineTest::TearDown();
    }

    // Builds the fixture tree into a fresh folder; returns the folder.
    std::string BuildFixtureBundles() {
        const std::string out = MakeTempDir("bundles");
        kindwater::tool::BundleBuilder::Options options;
        options.sourceDir = FixtureAssets();
        options.outDir = out;
        options.bundleName = SimpleBundleName;
        m_report = kindwater::tool::BundleBuilder::Build(options);
        EXPECT_TRUE(m_report.ok);
        for (auto& e : m_report.errors) ADD_FAILURE() << e;
        return out;
    }

    kindwater::tool::BundleBuilder::Report m_report;

private:
    std::string m_oldDataPath;
};

}  // namespace kwtest
