#pragma once
#include <string>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetSystem.h"
#include "app/tool/BundleBuilder.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/data/AssetRef.h"
#include "engine/data/Registry.h"
#include "src/res/Atlas.h"
#include "src/res/AtlasManager.h"
#include "src/res/ResConst.h"
#include "src/res/ResourceManager.h"
#include "tests/support/EngineTest.h"

namespace kwtest {

// The component the fixture templates carry to name another asset.
struct ResTestHolder : kw::Component {
    kw::AssetRef<kw::Object> asset;
};

// A fresh resource manager over tests/fixtures/assets, served from the folder or from bundles
// built from it by the bundle tool's library code.
class ResTest : public EngineTest {
protected:
    using RM = kindwater::ResourceManager;

    void SetUp() override {
        EngineTest::SetUp();
        kw::AssetSystem::Reset();
        RM::ResetInstance();
        kindwater::AtlasManager::ResetInstance();
        m_oldDataPath = kw::Application::dataPath();
        kw::Registry::Instance().Component<ResTestHolder>("ResTestHolder").Field("asset", &ResTestHolder::asset);
        kindwater::Atlas::Register(kw::Registry::Instance());
    }
    void TearDown() override {
        kw::AssetSystem::Reset();
        RM::ResetInstance();
        kindwater::AtlasManager::ResetInstance();
        RM::SetLoadAbOverride(std::nullopt);
        kw::Application::SetDataPath(m_oldDataPath);
        EngineTest::TearDown();
    }

    void UseFolder() {
        kw::Application::SetDataPath(KINDWATER_FIXTURES_DIR);
        RM::SetLoadAbOverride(false);
    }

    // The shipped data of a bundle build: only bundles, no assets/ folder beside them.
    void UseBundles(bool initialise = true) {
        const std::string data = MakeTempDir("shipped");
        kindwater::tool::BundleBuilder::Options options;
        options.sourceDir = std::string(KINDWATER_FIXTURES_DIR) + "/assets";
        options.outDir = data + "/" + kindwater::ResConst::AssetDir;
        options.bundleName = [](const std::string& p) { return kindwater::ResConst::BundleNameOfAsset(p); };
        auto report = kindwater::tool::BundleBuilder::Build(options);
        ASSERT_TRUE(report.ok);
        kw::Application::SetDataPath(data);
        RM::SetLoadAbOverride(true);
        if (initialise) RM::Instance()->Init(nullptr);  // the manifest loads in the call
    }

    void Use(bool bundles) { bundles ? UseBundles() : UseFolder(); }

    RM* rm() { return RM::Instance(); }
    static std::string Bundle(const std::string& assetPath) { return kindwater::ResConst::BundleNameOfAsset(assetPath); }
    // The hold count of a loaded bundle, -1 when it is not loaded.
    int Count(const std::string& assetPath) {
        auto it = rm()->m_LoadedAssetBundles.find(Bundle(assetPath));
        return it == rm()->m_LoadedAssetBundles.end() ? -1 : it->second->m_ReferencedCount;
    }
    // How many bundle objects of that name the engine holds (a second copy would be a leak).
    static int EngineCopies(const std::string& assetPath) {
        int n = 0;
        for (auto* b : kw::AssetBundle::GetAllLoadedAssetBundles()) n += b->GetName() == Bundle(assetPath);
        return n;
    }

private:
    std::string m_oldDataPath;
};

}  // namespace kwtest
