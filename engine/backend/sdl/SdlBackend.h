#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/Backend.h"
#include "engine/core/Math.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace kw {

class DrawListRenderer;
class FontLibrary;
class TextEngine;

struct SdlBackendOptions {
    bool headless = false;  // SDL's offscreen video driver and the software renderer
    int width = 540;        // window size in points at the usual density; a window is fitted
    int height = 960;       // to its display (FitWindow), an offscreen one is exactly this
    std::string title = {}; // empty: the application's title (Application::identity)
};

// The SDL2 platform: a resizable high-DPI window (or an offscreen one), the UI drawn into the
// canvas-shaped letterbox, SDL_ttf text, mouse/touch/keys turned into the engine's input.
class SdlBackend final : public Backend {
public:
    // Null (and the reason logged) when SDL cannot give us a window and renderer.
    static std::unique_ptr<SdlBackend> Create(const SdlBackendOptions& options);

    struct Size {
        int width = 0, height = 0;
        bool operator==(const Size&) const = default;
    };
    // The window for a display: the base size times the display's density scale, no more than
    // 90 % of the usable height and width, the base aspect kept. An unknown display (zero
    // size) takes the scaled base size.
    static Size FitWindow(Size base, Size usable, float scale);
    // The density scale of a display of that many dots per inch: whole quarters from 1.5
    // times the usual 96 up; ordinary displays (and unknown ones) 1.
    static float DensityScale(float dpi);
    ~SdlBackend() override;

    void PumpEvents() override;

    // The canvas rect in drawable pixels, origin top-left.
    const Rect& letterbox() const { return m_letterbox; }
    SDL_Renderer* renderer() const { return m_renderer; }
    SDL_Window* window() const { return m_window; }
    DrawListRenderer& drawer() { return *m_drawer; }
    bool headless() const { return m_headless; }
    // Recomputes the letterbox after the window changed size (also done on resize events).
    void UpdateLayout();
    // What the event loop does with one event; public so tests can feed events directly.
    void HandleEvent(const SDL_Event& e);

protected:
    bool Render(const DrawList& list, const std::string& screenshotPath) override;

private:
    SdlBackend() = default;
    Vec2 WindowToDrawable(float x, float y) const;
    int FingerIndex(long long fingerId, bool allocate);
    bool SavePng(const std::string& path);

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::shared_ptr<FontLibrary> m_fonts;
    std::shared_ptr<TextEngine> m_text;
    std::unique_ptr<DrawListRenderer> m_drawer;
    Rect m_letterbox;
    Vec2 m_lastMouse;
    std::vector<long long> m_fingers;  // slot index = pointer id; -1 marks a free slot
    bool m_headless = false;
};

}  // namespace kw
