/*
 * Runs the engine on SDL2: it opens a window with a renderer, feeds SDL's events to the engine as
 * pointer, key and text input, and draws, presents and optionally saves a frame. Create builds
 * everything in dependency order, and the destructor takes it down from the drawer to the window.
 * UpdateLayout keeps the letterbox, which Render draws into and HandleEvent maps pointers through.
 * Pointer positions become drawable pixels first and canvas positions second. The mouse is pointer
 * -1, while fingers take slots from 0 up.
 */
#include "engine/backend/sdl/SdlBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/backend/sdl/DrawListRenderer.h"
#include "engine/backend/sdl/FontLibrary.h"
#include "engine/backend/sdl/SdlTextService.h"
#include "engine/backend/sdl/TextEngine.h"
#include "engine/core/Application.h"
#include "engine/core/Keyboard.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/ui/Letterbox.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/TextService.h"

namespace kw {
namespace {
// The bars around the canvas: a deep warm brown that frames the paper tones.
constexpr Color kBarColor{0.16f, 0.13f, 0.11f, 1.f};

// Android's back button counts as Escape. A key outside the table gives Key::Unknown.
Key MapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_SPACE: return Key::Space;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_F11: return Key::F11;
        case SDLK_F12: return Key::F12;
        case SDLK_m: return Key::M;
        default: return Key::Unknown;
    }
}
// Editing keys for a focused text field.
bool MapEditKey(SDL_Keycode k, TextInput::Key& out) {
    // On false, out is left unset and must not be read.
    switch (k) {
        case SDLK_BACKSPACE: out = TextInput::Key::Backspace; return true;
        case SDLK_DELETE: out = TextInput::Key::Delete; return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: out = TextInput::Key::Enter; return true;
        case SDLK_ESCAPE: out = TextInput::Key::Escape; return true;
        case SDLK_LEFT: out = TextInput::Key::Left; return true;
        case SDLK_RIGHT: out = TextInput::Key::Right; return true;
        case SDLK_HOME: out = TextInput::Key::Home; return true;
        case SDLK_END: out = TextInput::Key::End; return true;
        default: return false;
    }
}
}  // namespace

SdlBackend::Size SdlBackend::FitWindow(Size base, Size usable, float scale) {
    // A base without area would divide by zero in the aspect, so the usual size replaces both
    // sides.
    if (base.width <= 0 || base.height <= 0) base = {540, 960};
    // Written as a negation so that NaN is caught as well as zero and negative scales.
    if (!(scale > 0)) scale = 1;
    const double aspect = static_cast<double>(base.width) / base.height;
    double h = base.height * static_cast<double>(scale);
    // The height is limited first: a 540x960 base at scale 1 on a usable 1920x1040 gets min(960,
    // 936) = 936, and the aspect 0.5625 makes that 527x936.
    if (usable.height > 0) h = std::min(h, std::floor(usable.height * 0.9));
    // Where the width is still too much, it decides the height: on a usable 400x1040 the width is
    // held to 360, so the height becomes 360 / 0.5625 = 640.
    if (usable.width > 0 && h * aspect > usable.width * 0.9) h = std::floor(usable.width * 0.9) / aspect;
    h = std::max(h, 1.0);
    return {std::max(1, static_cast<int>(std::lround(h * aspect))), static_cast<int>(std::floor(h))};
}

float SdlBackend::DensityScale(float dpi) {
    // NaN fails this comparison too and gives 1.
    if (!(dpi >= 144.f)) return 1.f;
    // 160 dpi is 1.67 times the usual, which rounds to 1.75; 480 dpi would be 5 and is held at 4.
    return std::min(4.f, std::round(dpi / 96.f * 4.f) / 4.f);
}

std::unique_ptr<SdlBackend> SdlBackend::Create(const SdlBackendOptions& o) {
    // SDL reads the driver's name when video starts, so it must be set before that; once video is
    // running it would change nothing. The last argument replaces a value already in the
    // environment.
    if (o.headless && !SDL_WasInit(SDL_INIT_VIDEO)) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Headless frames stay in memory: no GL context behind the window's surface.
    if (o.headless) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Touches arrive as touches; SDL's mouse copies of them would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The other direction is off as well, so a click does not also arrive as a finger.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("SDL video did not start: ", SDL_GetError());
        return nullptr;
    }
    // Not fatal: the window works without PNG support, so this only warns.
    if (!(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG)) Log::Warning("SDL_image has no PNG support: ", IMG_GetError());

    // The private constructor rules out make_unique. From here on an early return destroys b,
    // whose destructor releases whatever has been made so far and balances SDL_InitSubSystem.
    std::unique_ptr<SdlBackend> b(new SdlBackend());
    b->m_headless = o.headless;
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= o.headless ? SDL_WINDOW_HIDDEN : (SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    // Each side falls back on its own when it is zero or negative.
    const Size base{o.width > 0 ? o.width : 540, o.height > 0 ? o.height : 960};
    Size size = base;
    SDL_Rect usable{};
    float scale = 1.f;
    if (!o.headless) {
        // A small screen must show the whole window, a dense one must not shrink it.
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {};
        float dpi = 0;
        // This is the horizontal density; if it cannot be read, the scale stays 1.
        if (SDL_GetDisplayDPI(0, nullptr, &dpi, nullptr) == 0) scale = DensityScale(dpi);
        size = FitWindow(base, {usable.w, usable.h}, scale);
    }
    const auto centred = [&](int extent, int origin, int room) {
        // A window 527 wide in a room of 1920 starts at 696 past the origin. Adding the origin
        // respects a panel at the screen's edge.
        return room > 0 ? origin + (room - extent) / 2 : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    };
    const std::string& title = o.title.empty() ? Application::identity().title : o.title;
    b->m_window = SDL_CreateWindow(title.c_str(), centred(size.width, usable.x, usable.w),
                                   centred(size.height, usable.y, usable.h), size.width, size.height, flags);
    if (!b->m_window) {
        Log::Error("SDL could not open a window: ", SDL_GetError());
        return nullptr;
    }
    // Headless draws with the software renderer, so pictures do not depend on a GPU.
    if (!o.headless) b->m_renderer = SDL_CreateRenderer(b->m_window, -1, SDL_RENDERER_ACCELERATED);
    // Also the fallback for a visible window when no accelerated renderer can be made.
    if (!b->m_renderer) b->m_renderer = SDL_CreateRenderer(b->m_window, -1, SDL_RENDERER_SOFTWARE);
    if (!b->m_renderer) {
        Log::Error("SDL could not make a renderer: ", SDL_GetError());
        return nullptr;
    }
    if (scale > 1.f) {
        // Where the system already counts the window in points over denser pixels, scaling
        // again would make it twice too big.
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(b->m_window, &ww, &wh);
        // The output size is known only once the renderer exists, so the window is corrected after
        // it was opened. A window 810 points wide with 1620 pixels shows that the system scales
        // already.
        SDL_GetRendererOutputSize(b->m_renderer, &dw, &dh);
        if (ww > 0 && dw > ww) {
            size = FitWindow(base, {usable.w, usable.h}, 1.f);
            SDL_SetWindowSize(b->m_window, size.width, size.height);
            SDL_SetWindowPosition(b->m_window, centred(size.width, usable.x, usable.w),
                                  centred(size.height, usable.y, usable.h));
        }
    }
    // The order matters: the text engine is built on the fonts, and the drawer on the renderer and
    // the text engine.
    b->m_fonts = std::make_shared<FontLibrary>();
    b->m_text = std::make_shared<TextEngine>(*b->m_fonts);
    b->m_drawer = std::make_unique<DrawListRenderer>(b->m_renderer, *b->m_text);
    // The service keeps the font library alive for as long as anyone measures with it.
    struct Holder {
        std::shared_ptr<FontLibrary> fonts;
        std::shared_ptr<TextEngine> text;
    };
    auto holder = std::make_shared<Holder>(Holder{b->m_fonts, b->m_text});
    // This pointer leads to the text engine but shares ownership of the holder, so a service that
    // outlives the backend keeps both objects.
    TextService::Install(std::make_shared<SdlTextService>(std::shared_ptr<TextEngine>(holder, holder->text.get())));
    b->UpdateLayout();
    SDL_Window* window = b->m_window;
    // The hooks capture the bare window pointer, so the destructor must clear them before it
    // destroys the window.
    Screen::SetWindowHooks({[window](bool on) { SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0); },
                            [window](int w, int h) { SDL_SetWindowSize(window, w, h); }});
    // A full-screen state set before the hooks existed would otherwise not reach the window.
    if (Screen::fullScreen()) SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Text input (and an IME) only while a field wants it.
    SDL_StopTextInput();
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(b->m_renderer, &info);
    Log::Info("Display: ", o.headless ? "offscreen" : "window", " ", b->m_letterbox.width, "x", b->m_letterbox.height,
              " with the ", info.name ? info.name : "unknown", " renderer");
    return b;
}

SdlBackend::~SdlBackend() {
    // The drawer works with the renderer and the renderer with the window, so they go in that
    // order.
    m_drawer.reset();
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    Screen::SetWindowHooks({});
    if (m_window) SDL_DestroyWindow(m_window);
    // SDL counts subsystem starts, so video goes on for other users in the process that started it
    // themselves.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlBackend::UpdateLayout() {
    int w = 0, h = 0;
    // The window's size in points stands in when the renderer cannot tell its size in pixels.
    if (SDL_GetRendererOutputSize(m_renderer, &w, &h) != 0) SDL_GetWindowSize(m_window, &w, &h);
    // A minimised window has no pixels: keep the last layout rather than a canvas of size zero.
    const Rect box = Letterbox::Fit(w, h);
    if (box.width < 1 || box.height < 1) return;
    m_letterbox = box;
    float dpi = 96.f;
    const int display = SDL_GetWindowDisplayIndex(m_window);
    // A density that cannot be read, or is not positive, is reported as the usual 96.
    if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0 || dpi <= 0) dpi = 96.f;
    // The engine's screen is the letterbox, not the window, so the bars are no part of the UI's
    // space.
    Screen::SetSize(static_cast<int>(m_letterbox.width), static_cast<int>(m_letterbox.height), dpi);
}

// Mouse events come in window points, while the letterbox is in drawable pixels. In a window of
// 540 points over 1080 pixels, x = 100 becomes 200. A side of zero points uses a factor of 1.
Vec2 SdlBackend::WindowToDrawable(float x, float y) const {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(m_window, &ww, &wh);
    SDL_GetRendererOutputSize(m_renderer, &dw, &dh);
    const float sx = ww > 0 ? static_cast<float>(dw) / ww : 1.f;
    const float sy = wh > 0 ? static_cast<float>(dh) / wh : 1.f;
    return {x * sx, y * sy};
}

// Gives a finger a small pointer id that stays the same while it is down. Freed slots are reused:
// with fingers in 0 and 1, lifting the first lets the next one take 0 while the second keeps 1.
// Without allocate, an unknown finger gives -1.
int SdlBackend::FingerIndex(long long fingerId, bool allocate) {
    for (size_t i = 0; i < m_fingers.size(); ++i)
        if (m_fingers[i] == fingerId) return static_cast<int>(i);
    if (!allocate) return -1;
    for (size_t i = 0; i < m_fingers.size(); ++i)
        if (m_fingers[i] == -1) {
            m_fingers[i] = fingerId;
            return static_cast<int>(i);
        }
    m_fingers.push_back(fingerId);
    return static_cast<int>(m_fingers.size() - 1);
}

void SdlBackend::PumpEvents() {
    Backend::PumpEvents();
    const bool wanted = TextInput::Wanted();
    // Switched only on a change, so an IME is not restarted on each pump, and before polling, so
    // the state is current when the events are read.
    if (wanted != (SDL_IsTextInputActive() == SDL_TRUE)) {
        if (wanted) SDL_StartTextInput();
        else SDL_StopTextInput();
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
}

void SdlBackend::HandleEvent(const SDL_Event& e) {
    using Phase = PointerSample::Phase;
    auto queue = [&](int id, Phase phase, Vec2 drawable, Vec2 scroll = {}) {
        PointerSample s;
        s.id = id;
        s.phase = phase;
        // The position is not clamped, so a sample taken over the bars lies outside the canvas.
        s.position = Letterbox::ToScreen(m_letterbox, drawable);
        s.scrollDelta = scroll;
        PointerInput::Queue(s);
    };
    switch (e.type) {
        case SDL_QUIT: Application::Quit(); break;
        case SDL_WINDOWEVENT:
            // The letterbox must follow the new size before later pointer events are mapped
            // through it.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED ||
                e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
                UpdateLayout();
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) Application::Quit();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Application::SetFocused(false);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Application::SetFocused(true);
            // SDL sends RESIZED for changes from outside the program, and SIZE_CHANGED for its own
            // as well, so only the former is reported. The full-screen size is kept from being
            // taken for the window's.
            if (e.window.event == SDL_WINDOWEVENT_RESIZED && !Screen::fullScreen())
                Screen::ReportWindowSize(e.window.data1, e.window.data2);
            break;
        case SDL_KEYDOWN: {
            // While a field takes text, its editing keys (Escape too) are the field's, repeats included.
            TextInput::Key edit;
            // Keys that MapEditKey does not know go on to Keyboard even while a field takes text,
            // so F11 still works.
            if (TextInput::Wanted() && MapEditKey(e.key.keysym.sym, edit)) {
                TextInput::QueueKey(edit);
                break;
            }
            // A held key counts as one press, as its repeats are dropped.
            if (!e.key.repeat) Keyboard::Press(MapKey(e.key.keysym.sym));
            break;
        }
        case SDL_TEXTINPUT:
            // Text still in the queue after the field gave up input is dropped.
            if (TextInput::Wanted()) TextInput::Queue(e.text.text);
            break;
        case SDL_MOUSEMOTION:
            // A mouse event that SDL made from a touch is skipped here even if the hint in Create
            // had no effect.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            m_lastMouse = WindowToDrawable(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            // Motion over the bars is queued too, so a drag can leave the canvas and come back.
            queue(-1, Phase::Move, m_lastMouse);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            m_lastMouse = WindowToDrawable(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            const Vec2 local = Letterbox::ToScreen(m_letterbox, m_lastMouse);
            // The far edges are outside: on a canvas 540 wide, x = 539 is in and x = 540 is not.
            const bool inside = local.x >= 0 && local.y >= 0 && local.x < m_letterbox.width && local.y < m_letterbox.height;
            // A press on the bars is not a press on the UI; a release anywhere ends a drag.
            if (e.type == SDL_MOUSEBUTTONDOWN && !inside) break;
            queue(-1, e.type == SDL_MOUSEBUTTONDOWN ? Phase::Down : Phase::Up, m_lastMouse);
            break;
        }
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // The wheel turns where the pointer is now, which a motion event may not have said yet.
            m_lastMouse = WindowToDrawable(static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY));
            // The precise values keep fractions of a notch. For a flipped wheel the vertical sign
            // is turned back, so 1.5 is queued as -1.5.
            queue(-1, Phase::Scroll, m_lastMouse,
                  {e.wheel.preciseX, e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int dw = 0, dh = 0;
            SDL_GetRendererOutputSize(m_renderer, &dw, &dh);
            // Touches are fractions of the window, so the output size gives drawable pixels
            // directly: 0.5 of 1080 is 540.
            const Vec2 p{e.tfinger.x * static_cast<float>(dw), e.tfinger.y * static_cast<float>(dh)};
            const Vec2 local = Letterbox::ToScreen(m_letterbox, p);
            // A finger that lands on the bars gets no slot, so FingerIndex returns -1 for its
            // later motion and lift, and they are ignored as well.
            if (e.type == SDL_FINGERDOWN &&
                !(local.x >= 0 && local.y >= 0 && local.x < m_letterbox.width && local.y < m_letterbox.height))
                break;
            const int id = FingerIndex(static_cast<long long>(e.tfinger.fingerId), e.type == SDL_FINGERDOWN);
            if (id < 0) break;
            const Phase phase = e.type == SDL_FINGERDOWN ? Phase::Down : e.type == SDL_FINGERUP ? Phase::Up : Phase::Move;
            queue(id, phase, p);
            // The slot is freed after the Up sample is queued, so a new finger with this id comes
            // later in the queue than the old one's release.
            if (e.type == SDL_FINGERUP) m_fingers[static_cast<size_t>(id)] = -1;
            break;
        }
        default: break;
    }
}

bool SdlBackend::Render(const DrawList& list, const std::string& screenshotPath) {
    // A minimised window draws nothing. That counts as success unless a screenshot was asked for,
    // since none can be taken.
    if (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED) return screenshotPath.empty();
    m_drawer->Draw(list, m_letterbox, kBarColor);
    // The frame is read back before it is presented, because SDL does not promise the back
    // buffer's content afterwards. A failed save still presents the frame.
    const bool saved = screenshotPath.empty() || SavePng(screenshotPath);
    SDL_RenderPresent(m_renderer);
    return saved;
}

bool SdlBackend::SavePng(const std::string& path) {
    // Only the canvas is saved, without the bars, with the letterbox cut to whole pixels.
    const SDL_Rect r{static_cast<int>(m_letterbox.x), static_cast<int>(m_letterbox.y),
                     static_cast<int>(m_letterbox.width), static_cast<int>(m_letterbox.height)};
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    // The surface has the format asked for here, so the pixels land in it directly, row by row at
    // its pitch.
    bool ok = SDL_RenderReadPixels(m_renderer, &r, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
    if (ok) {
        std::error_code ec;
        const auto parent = std::filesystem::path(path).parent_path();
        // ec keeps a failure from throwing; if the directory is missing, the save below fails and
        // logs it.
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        ok = IMG_SavePNG(s, path.c_str()) == 0;
        if (!ok) Log::Error("Could not write ", path, ": ", IMG_GetError());
    } else {
        Log::Error("Could not read the frame back: ", SDL_GetError());
    }
    SDL_FreeSurface(s);
    if (ok) Log::Info("Screenshot saved to ", path);
    return ok;
}

}  // namespace kw
