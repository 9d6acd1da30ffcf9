/*
 * Drives the loaded gallery scene with made-up SDL events and checks how its controls react. The
 * fixture sets up the registered types, data path, scene loader and asset resolver, creates an
 * offscreen backend, and loads the scene last. Events go in through HandleEvent or SDL's own
 * queue; Step pumps the queue and then runs a frame, in which the controls act on the input.
 * Pointer, text and loader state is global, so the fixture clears it when a test ends.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/assets/AssetFactory.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/data/CoreTypes.h"
#include "engine/data/DocumentSource.h"
#include "engine/data/JsonSceneLoader.h"
#include "engine/data/Registry.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextService.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UiControlTypes.h"
#include "tests/support/EngineTest.h"

namespace {

// The shipped gallery in the offscreen window: clicks travel from SDL events through the
// letterbox and the pointer queue to the controls.
class GalleryInputTest : public kwtest::EngineTest {
protected:
    // LoadScene comes after the types, data path and loader because it finds the scene by name
    // through them. A failed ASSERT here skips the test body, but TearDown still runs.
    void SetUp() override {
        EngineTest::SetUp();
        kw::PointerInput::Clear();
        kw::RegisterCoreTypes(kw::Registry::Instance());
        kw::RegisterUiControlTypes(kw::Registry::Instance());
        kw::Application::SetDataPath(std::string(KINDWATER_BINARY_DIR) + "/data");
        kw::JsonSceneLoader::Install();
        kw::AssetFactory::InstallDefaultResolver();
        backend = kw::SdlBackend::Create({.headless = true});
        ASSERT_NE(backend, nullptr);
        backend->SetDrawListSource(&kw::UIRenderer::BuildDrawList);
        backend->AttachToEngine();
        ASSERT_TRUE(kw::SceneManager::LoadScene("Gallery"));
        Step(2);
    }
    void TearDown() override {
        // The backend is destroyed before the global services are cleared, so it never runs
        // against state that has already been reset.
        backend.reset();
        kw::TextService::Install(nullptr);
        kw::TextInput::Clear();
        kw::PointerInput::Clear();
        kw::SceneManager::SetLoader(nullptr);
        kw::DocumentSource::Set(nullptr);
        kw::Application::SetDataPath("");
        EngineTest::TearDown();
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Pumping comes first, so that events waiting in SDL's queue are seen by the frame of
            // the same iteration.
            backend->PumpEvents();
            Frames(1);
        }
    }
    // A left click at a point in canvas units (1080 × 1920 from the top-left).
    void Click(float x, float y) {
        // The window is 540 × 960, half the canvas each way, so canvas point (92, 1466) becomes
        // window pixel (46, 733), and an odd unit is rounded down. Press and release are each
        // followed by a frame, so the controls meet them one at a time.
        SDL_Event e{};
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(x / 2);
        e.button.y = static_cast<int>(y / 2);
        e.type = SDL_MOUSEBUTTONDOWN;
        backend->HandleEvent(e);
        Step(1);
        e.type = SDL_MOUSEBUTTONUP;
        backend->HandleEvent(e);
        Step(1);
    }
    std::unique_ptr<kw::SdlBackend> backend;
};

TEST_F(GalleryInputTest, ClicksReachTheControlsUnderThem) {
    kw::GameObject* music = kw::GameObject::Find("MusicToggle");
    kw::GameObject* sound = kw::GameObject::Find("SoundToggle");
    kw::GameObject* volume = kw::GameObject::Find("Volume");
    ASSERT_TRUE(music && sound && volume);
    auto* musicToggle = music->GetComponent<kw::Toggle>();
    auto* soundToggle = sound->GetComponent<kw::Toggle>();
    ASSERT_TRUE(musicToggle && soundToggle);
    EXPECT_TRUE(musicToggle->isOn());

    Click(92, 1466);  // the music toggle's box
    EXPECT_FALSE(musicToggle->isOn());
    EXPECT_FALSE(soundToggle->isOn());

    Click(950, 1490);  // on the volume track, right of its handle
    auto* slider = volume->GetComponent<kw::Slider>();
    ASSERT_NE(slider, nullptr);
    // The track starts at 510 and is 500 units long, so the expected value is 440 / 500 = 0.88;
    // the tolerance of 0.02 allows 10 canvas units.
    EXPECT_NEAR(slider->value(), (950.f - 510.f) / 500.f, 0.02f);  // where the click fell along the track

    Click(10, 10);  // paper: nothing changes
    EXPECT_FALSE(musicToggle->isOn());
}

TEST_F(GalleryInputTest, TypingGoesIntoTheFieldClickedLast) {
    kw::GameObject* field = kw::GameObject::Find("NameField");
    ASSERT_NE(field, nullptr);
    auto* input = field->GetComponent<kw::InputField>();
    ASSERT_NE(input, nullptr);
    Click(760, 1558);
    // The click has to give the field focus first, because the backend drops typed text while no
    // field wants it.
    EXPECT_TRUE(kw::TextInput::Wanted());
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // SDL carries typed text as UTF-8 in a fixed-size array; SDL_strlcpy keeps within it and
    // terminates the string.
    SDL_strlcpy(e.text.text, "小鲤", sizeof e.text.text);
    backend->HandleEvent(e);
    Step(2);
    EXPECT_EQ(input->text(), "小鲤");
}

TEST_F(GalleryInputTest, TheMouseWheelScrollsTheListUnderThePointer) {
    kw::GameObject* list = kw::GameObject::Find("Scroll");
    ASSERT_NE(list, nullptr);
    auto* scroll = list->GetComponent<kw::ScrollRect>();
    ASSERT_TRUE(scroll && scroll->content);
    scroll->movementType = kw::ScrollRect::MovementType::Clamped;
    scroll->SetVerticalNormalizedPosition(1);  // the top of the list
    Step(2);
    const float top = scroll->content->anchoredPosition().y;

    // Through SDL's own queue: the pointer comes over the list, then the wheel turns towards
    // the player twice (down the list).
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 540 / 2;
    e.motion.y = 1740 / 2;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    Step(1);
    // SDL_Event is a union, so it is cleared before it changes kind; leftover motion bytes would
    // otherwise be read as wheel fields.
    e = {};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = -2;
    e.wheel.preciseY = -2.f;
    // In SDL's normal direction a positive y turns away from the player, so -2 means two notches
    // towards them.
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    e.wheel.mouseX = 540 / 2;
    e.wheel.mouseY = 1740 / 2;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    Step(2);
    const float down = scroll->content->anchoredPosition().y;
    EXPECT_NEAR(down - top, 2 * scroll->scrollSensitivity, 0.5f) << "the content moves up: what lies below comes into view";

    // The mouse position stays as set above; one notch the other way takes back half of the
    // movement.
    e.wheel.y = 1;
    e.wheel.preciseY = 1.f;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    Step(2);
    EXPECT_NEAR(scroll->content->anchoredPosition().y, down - scroll->scrollSensitivity, 0.5f);

    // The wheel elsewhere leaves the list alone.
    const float before = scroll->content->anchoredPosition().y;
    e.wheel.mouseX = e.wheel.mouseY = 20;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = e.motion.y = 20;
    Step(2);
    EXPECT_EQ(scroll->content->anchoredPosition().y, before);
}

}  // namespace
