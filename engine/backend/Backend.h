#pragma once
#include <functional>
#include <string>

#include "engine/ui/DrawList.h"

namespace kw {

// What the game loop needs of a platform: events before each frame, and each frame's UI
// drawn in the engine's draw phase. The draw list comes from a source the UI provides.
class Backend {
public:
    using DrawListSource = std::function<void(DrawList&)>;

    virtual ~Backend();

    // Polls the platform's events: pointers into PointerInput, keys into Keyboard, a close
    // request into Application::Quit. Also puts the draw hook back after an Engine::Reset.
    virtual void PumpEvents();

    // The source fills the list from scratch each frame; it may keep the list's storage.
    void SetDrawListSource(DrawListSource source) { m_source = std::move(source); }
    // Saves the frame drawn by the next draw phase as a PNG.
    void RequestScreenshot(std::string path) { m_screenshotPath = std::move(path); }
    bool ScreenshotPending() const { return !m_screenshotPath.empty(); }
    // Whether the last requested screenshot was written.
    bool lastScreenshotOk() const { return m_lastShotOk; }
    // Builds and draws the current state once more outside a frame (the last frame's picture).
    void DrawNow();

    // When set, the draw phase builds and draws nothing unless a screenshot is pending: runs
    // that nobody watches (fast headless play) spend their time on the game alone.
    // prepare: what every frame needs even when nothing is drawn (the UI's layout, which
    // pointers and the game read back).
    void SetDrawOnlyForScreenshots(bool on, std::function<void()> prepare = {}) {
        m_drawOnlyForShots = on;
        m_prepare = std::move(prepare);
    }

    // Registers the draw hook with the engine (again, after Engine::Reset cleared it).
    void AttachToEngine();
    // How many frames this backend has drawn.
    uint64_t framesDrawn() const { return m_framesDrawn; }
    const DrawList& lastDrawList() const { return m_drawList; }

protected:
    // Draws the list and, when path is not empty, saves that picture there (false on failure).
    virtual bool Render(const DrawList& list, const std::string& screenshotPath) = 0;

private:
    void DrawFrame();
    DrawListSource m_source;
    DrawList m_drawList;
    std::string m_screenshotPath;
    int m_hookId = 0;
    bool m_drewSinceLastPump = false;
    uint64_t m_lastFrameSeen = 0;
    uint64_t m_framesDrawn = 0;
    bool m_lastShotOk = false;
    bool m_drawOnlyForShots = false;
    std::function<void()> m_prepare;
};

}  // namespace kw
