// A whole UI frame as the game sees it: per-frame updates, layout, the draw list and the
// software renderer's offscreen draw at 540 × 960, with a screenful of flying item icons.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/assets/Texture.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"

namespace {

// An icon on its way to the bag: a new position every frame.
class Flyer : public kw::Component {
public:
    float phase = 0;
    // The position depends only on engine time and phase, with no state kept between frames. x
    // works out as sin(1.3 · time + 2.3 · phase) and y as cos(0.9 · time + 2.9 · phase), so icons
    // with different phases spread out, within 480 units either side of the anchor and 880 above
    // or below it.
    void Update() override {
        const float t = static_cast<float>(kw::Time::time()) + phase;
        m_rect->SetAnchoredPosition({std::sin(t * 1.3f + phase) * 480.f, std::cos(t * 0.9f + phase * 2) * 880.f});
    }
    // Update uses this pointer unchecked, so the component belongs on an object created with
    // TransformKind::Rect.
    void Awake() override { m_rect = transform()->AsRect(); }

private:
    kw::RectTransform* m_rect = nullptr;
};

// A round jade-on-paper icon sheet, 4 × 4 sprites of 64 px.
std::unique_ptr<kw::Texture> MakeIconSheet() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // The centre of a 64 px cell lies between pixels 31 and 32, so offsets run evenly from
            // -31.5 to 31.5.
            const float dx = (x % 64) - 31.5f, dy = (y % 64) - 31.5f;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Opaque up to radius 28, then a linear fade to nothing at 31: d = 29.5 gives 1.5 / 3
            // · 255, stored as 127.
            const uint32_t a = d < 28 ? 255 : d < 31 ? static_cast<uint32_t>((31 - d) / 3 * 255) : 0;
            const uint32_t shade = static_cast<uint32_t>(40 + (x / 64) * 30);
            // The pitch is in bytes and may include padding, so the row offset comes from it,
            // divided by 4 bytes per pixel, and not from the width.
            static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x] = a << 24 | shade << 16 | 0x8F << 8 | 0x7A;
        }
    // A memory stream cannot grow, so the buffer is sized up front: the raw pixels take 256 KB,
    // which leaves ample room for the PNG.
    std::string png(1 << 20, '\0');
    SDL_RWops* rw = SDL_RWFromMem(png.data(), static_cast<int>(png.size()));
    IMG_SavePNG_RW(s, rw, 0);
    // The write position is the encoded length. It has to be read before the stream is closed, and
    // the 0 passed to the save call is what keeps the stream open until then.
    png.resize(static_cast<size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    auto tex = std::make_unique<kw::Texture>("Icons", std::move(png));
    for (int i = 0; i < 16; ++i)
        tex->AddSprite("icon" + std::to_string(i), {static_cast<float>(i % 4 * 64), static_cast<float>(i / 4 * 64), 64, 64});
    return tex;
}

void BM_UiFrame_FlyingIcons(benchmark::State& state) {
    kw::Log::SetLevel(kw::LogLevel::Warning);
    kw::Engine::Reset();
    auto backend = kw::SdlBackend::Create({.headless = true});
    if (!backend) {
        state.SkipWithError("no offscreen display");
        return;
    }
    backend->SetDrawListSource(&kw::UIRenderer::BuildDrawList);
    backend->AttachToEngine();
    auto sheet = MakeIconSheet();

    auto* root = kw::GameObject::Create("UIRoot", nullptr, kw::TransformKind::Rect);
    root->AddComponent<kw::Canvas>();
    root->AddComponent<kw::CanvasScaler>();
    auto* header = kw::GameObject::Create("Header", root->transform(), kw::TransformKind::Rect);
    header->transform()->AsRect()->SetSizeDelta({900, 120});
    auto* label = header->AddComponent<kw::Text>();
    label->text = "功德 12,345 <color=#B8862A>+66</color> 🐟";
    label->fontSize = 56;
    label->color = kw::Color::FromRgba8(0x4A, 0x3B, 0x2C);

    const int icons = static_cast<int>(state.range(0));
    for (int i = 0; i < icons; ++i) {
        auto* go = kw::GameObject::Create("Icon", root->transform(), kw::TransformKind::Rect);
        go->transform()->AsRect()->SetSizeDelta({48, 48});
        auto* image = go->AddComponent<kw::Image>();
        // Icons cycle through the sixteen sprites, so icon 17 shows icon1 again.
        image->SetSprite(sheet->GetSprite("icon" + std::to_string(i % 16)));
        image->raycastTarget = false;
        go->AddComponent<Flyer>()->phase = static_cast<float>(i) * 0.37f;
    }
    for (int i = 0; i < 3; ++i) {  // first frames: start, first layout, texture and text caches
        backend->PumpEvents();
        kw::Engine::Tick(1.f / 60);
    }
    for (auto _ : state) {
        backend->PumpEvents();
        kw::Engine::Tick(1.f / 60);
    }
    state.counters["icons"] = icons;
    // The scene goes first, while the backend and the sheet its images draw from still exist.
    kw::Engine::Reset();
    backend.reset();
}
// The run with no icons measures the header and the fixed frame cost, which can be subtracted from
// the others to get the cost per icon.
BENCHMARK(BM_UiFrame_FlyingIcons)->Arg(2400)->Arg(600)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
