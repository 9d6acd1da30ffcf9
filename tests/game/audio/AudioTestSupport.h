#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/anim/AudioAnimTypes.h"
#include "engine/assets/AssetSystem.h"
#include "app/tool/BundleBuilder.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/CoreTypes.h"
#include "engine/data/Registry.h"
#include "src/audio/AudioManager.h"
#include "src/res/ResConst.h"
#include "src/res/ResourceManager.h"
#include "tests/support/EngineTest.h"

namespace kwtest {

// Stands in for the game root: hosts the manager's routines and drives it every frame.
struct AudioTestRoot : kw::Component {
    void Update() override { kindwater::AudioManager::Instance()->OnUpdate(kw::Time::deltaTime()); }
};

// A silent mono 16-bit WAV of the given length.
inline std::string SilentWav(float seconds, int rate = 8000) {
    const uint32_t samples = static_cast<uint32_t>(seconds * rate);
    const uint32_t dataBytes = samples * 2;
    std::string out;
    auto u32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&out](uint16_t v) {
        out.push_back(static_cast<char>(v & 0xff));
        out.push_back(static_cast<char>(v >> 8));
    };
    out += "RIFF";
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(dataBytes);
    out.append(dataBytes, '\0');
    return out;
}

// A fresh audio manager over a data folder made per test: the shipped "System/AudioManager"
// template and a few short clips, on the silent mixer.
class AudioTest : public EngineTest {
protected:
    using AM = kindwater::AudioManager;
    using RM = kindwater::ResourceManager;

    void SetUp() override {
        EngineTest::SetUp();
        kw::AudioMixer::ForceDummy(true);
        AM::ResetInstance();
        RM::ResetInstance();
        auto& registry = kw::Registry::Instance();
        kw::RegisterCoreTypes(registry);
        kw::RegisterAudioAnimTypes(registry);

        m_oldDataPath = kw::Application::dataPath();
        const std::string data = MakeTempDir("audio");
        const std::filesystem::path assets = std::filesystem::path(data) / "assets";
        std::filesystem::create_directories(assets / "System");
        std::filesystem::copy_file(std::filesystem::path(KINDWATER_FIXTURES_DIR) / ".." / ".." / "assets" /
                                       "System" / "AudioManager.json",
                                   assets / "System" / "AudioManager.json");
        for (const char* id : {"UI/click", "UI/merit", "UI/getitem", "UI/getItem"}) WriteClip(assets, id, 0.05f);
        for (const char* id : {"Music/main", "Music/other"}) WriteClip(assets, id, 1.f);
        kw::Application::SetDataPath(data);
        RM::SetLoadAbOverride(false);
    }

    // The same data shipped as one bundle per asset, as a bundle build serves it.
    void UseBundles() {
        const std::string data = MakeTempDir("audio-bundles");
        kindwater::tool::BundleBuilder::Options options;
        options.sourceDir = kw::Application::resourcesPath();
        options.outDir = data + "/" + kindwater::ResConst::AssetDir;
        options.bundleName = [](const std::string& p) { return kindwater::ResConst::BundleNameOfAsset(p); };
        ASSERT_TRUE(kindwater::tool::BundleBuilder::Build(options).ok);
        kw::Application::SetDataPath(data);
        RM::SetLoadAbOverride(true);
        RM::Instance()->Init(nullptr);  // the manifest loads in the call
    }

    void TearDown() override {
        kw::Engine::Reset();  // the music routine goes with its host before the manager does
        AM::ResetInstance();
        RM::ResetInstance();
        RM::SetLoadAbOverride(std::nullopt);
        kw::Application::SetDataPath(m_oldDataPath);
        kw::AudioMixer::ForceDummy(false);
        EngineTest::TearDown();
    }

    // The root object with the manager built under it, as start-up leaves it.
    AM* Boot() {
        m_root = kw::GameObject::Create("Root")->AddComponent<AudioTestRoot>();
        m_root->StartRoutine(AM::Instance()->Init(m_root));
        Frames(1);
        return AM::Instance();
    }

    static void WriteClip(const std::filesystem::path& assets, const std::string& id, float seconds) {
        const auto path = assets / "Audio" / (id + ".wav");
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << SilentWav(seconds);
    }

    static uint64_t Started() { return kw::AudioMixer::Instance().startedVoices(); }

    AudioTestRoot* m_root = nullptr;

private:
    std::string m_oldDataPath;
};

}  // namespace kwtest
