/*
 * Boots the whole game on the silent mixer and checks what start-up leaves behind: the audio
 * sources under the game root with the account's volumes, and a mute window that opens and closes.
 * The fixture resets the manager around each test, because it is a singleton.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "src/audio/AudioManager.h"
#include "src/audio/MuteUI.h"
#include "src/core/GameBase.h"
#include "src/ui/framework/UIManager.h"
#include "tests/support/GameTest.h"

namespace kindwater {
namespace {

class AudioStartUpTest : public kwtest::GameTest {
protected:
    void SetUp() override {
        // The silent mixer and the reset must come before the base set-up, so that nothing reaches
        // a real device or an old manager.
        kw::AudioMixer::ForceDummy(true);
        AudioManager::ResetInstance();
        GameTest::SetUp();
    }
    void TearDown() override {
        // The game goes first, while the manager its objects may still use exists.
        GameTest::TearDown();
        AudioManager::ResetInstance();
        kw::AudioMixer::ForceDummy(false);
    }
};

TEST_F(AudioStartUpTest, StartUpBuildsTheShippedSourcesUnderTheRootWithTheAccountsVolumes) {
    ASSERT_TRUE(BootToReady());
    auto* am = AudioManager::Instance();
    ASSERT_TRUE(am->m_audioSource && am->m_musicSource && am->m_musicViceSource);
    kw::Transform* holder = am->m_musicSource->transform()->parent();
    EXPECT_EQ(holder->parent(), GameBase::Instance()->transform());
    EXPECT_TRUE(am->m_musicSource->loop);
    EXPECT_TRUE(am->m_musicViceSource->loop);
    EXPECT_FALSE(am->m_audioSource->loop);
    EXPECT_TRUE(log().Contains(kw::LogLevel::Info, ">0"));
    EXPECT_TRUE(log().Contains(kw::LogLevel::Info, "mute:False"));

    const auto& setting = GameBase::Instance()->Account->setting();
    EXPECT_FLOAT_EQ(am->m_audioSource->volume(), setting.audio());
    EXPECT_FLOAT_EQ(am->m_musicViceSource->volume(), setting.music());
}

TEST_F(AudioStartUpTest, TheMuteWindowOpensFromItsTemplate) {
    ASSERT_TRUE(BootToReady());
    auto* ui = UIManager::OpenUI<MuteUI>();
    ASSERT_TRUE(ui);
    EXPECT_EQ(ui->UIName(), "MuteUI");
    EXPECT_TRUE(ui->Frame());
    UIManager::CloseUI<MuteUI>();
    // The frames give a removal put off until later in the frame time to happen before the object
    // is looked for.
    Frames(2);
    EXPECT_EQ(kw::GameObject::Find("MuteUI(Clone)"), nullptr);
}

}  // namespace
}  // namespace kindwater
