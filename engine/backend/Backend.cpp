#include "engine/backend/Backend.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace kw {

Backend::~Backend() {
    if (m_hookId) Engine::RemoveHook(m_hookId);
}

void Backend::AttachToEngine() {
    if (m_hookId) Engine::RemoveHook(m_hookId);
    m_hookId = Engine::AddHook(Engine::Phase::Draw, [this](float) { DrawFrame(); });
    m_lastFrameSeen = Time::frameCount();
    m_drewSinceLastPump = false;
}

void Backend::PumpEvents() {
    // Engine::Reset drops every hook and sets time back: either a frame ran without our
    // draw or the frame count went back. Hooking in again keeps the picture alive.
    const uint64_t frame = Time::frameCount();
    const bool frameRanWithoutDraw = frame > m_lastFrameSeen && !m_drewSinceLastPump;
    if (m_hookId && (frame < m_lastFrameSeen || frameRanWithoutDraw)) AttachToEngine();
    m_lastFrameSeen = frame;
    m_drewSinceLastPump = false;
}

void Backend::DrawFrame() {
    m_drewSinceLastPump = true;
    m_lastFrameSeen = Time::frameCount();
    if (m_drawOnlyForShots && m_screenshotPath.empty()) {
        if (m_prepare) m_prepare();
        return;
    }
    if (m_source) m_source(m_drawList);
    else m_drawList.Clear();
    std::string path;
    path.swap(m_screenshotPath);
    const bool ok = Render(m_drawList, path);
    if (!path.empty()) {
        m_lastShotOk = ok;
        if (!ok) Log::Error("Could not save the screenshot ", path);
    }
    ++m_framesDrawn;
}

void Backend::DrawNow() {
    const bool drew = m_drewSinceLastPump;
    DrawFrame();
    m_drewSinceLastPump = drew;
}

}  // namespace kw
