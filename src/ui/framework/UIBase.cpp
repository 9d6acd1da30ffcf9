/*
 * Gives windows their shared behaviour: name, closing, canvas order, term texts and counting
 * labels. Close stops the window's routine and hands its name to UIManager, which later calls back
 * into OnClose. Sorting works on canvases gathered at the first SetSortingOrder.
 */
#include "src/ui/framework/UIBase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/Registry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Text.h"
#include "src/ui/framework/UIManager.h"

namespace kindwater {

void UIBase::Awake() { frame = transform()->Find("Frame"); }

void UIBase::OnClose() {
    if (CloseAction) {
        // Moved out and cleared before the call, so the action can set a new CloseAction without
        // losing it.
        auto action = std::move(CloseAction);
        CloseAction = nullptr;
        action();
    }
}

const std::string& UIBase::UIName() const {
    // typeid of the object yields the derived class, and the name is kept after the first lookup.
    if (m_name.empty()) m_name = kw::Registry::Instance().NameOf(typeid(*this));
    return m_name;
}

void UIBase::Close() {
    if (Coro) {
        StopRoutine(Coro);
        Coro = {};
    }
    UIManager::Instance()->CloseUI(UIName());
}

kw::Transform* UIBase::Frame() {
    if (!frame) frame = transform()->Find("Frame");
    return frame.Get();
}

int UIBase::SortingOrder() const {
    const kw::Canvas* canvas = m_canvas ? m_canvas.Get() : GetComponent<kw::Canvas>();
    return canvas ? canvas->sortingOrder : 0;
}

void UIBase::GatherCanvases() {
    // Gathers once per window, so canvases added later are not moved along.
    if (isAwaked) return;
    isAwaked = true;
    kw::Canvas* own = GetComponent<kw::Canvas>();
    if (!own) own = gameObject()->AddComponent<kw::Canvas>();
    // Windows sit under the one UI canvas; without its own order a window would draw at the
    // root's and the layers would mean nothing.
    own->overrideSorting = true;
    m_canvas = own;
    m_childCanvas.clear();
    for (kw::Canvas* c : gameObject()->GetComponentsInChildren<kw::Canvas>()) m_childCanvas.emplace_back(c);
    if (!GetComponent<kw::GraphicRaycaster>()) gameObject()->AddComponent<kw::GraphicRaycaster>();
}

void UIBase::SetSortingOrder(int value) {
    GatherCanvases();
    kw::Canvas* own = m_canvas.Get();
    if (!own) return;
    const int old = own->sortingOrder;
    // When the window goes from 1000 to 1020, a child at 1003 goes to 1023. The old order is read
    // beforehand because the list may hold the window's own canvas too.
    for (auto& ref : m_childCanvas)
        if (kw::Canvas* c = ref.Get()) c->sortingOrder = value + (c->sortingOrder - old);
    own->sortingOrder = value;
}

void UIBase::TranslateTerms(kw::GameObject* part) { m_terms.Apply(part ? part : gameObject()); }

void UIBase::TextToValue(kw::Text* label, int64_t last, int64_t target) {
    StartRoutine(CountUp(kw::Ref<kw::Text>(label), last, target));
}

kw::Routine UIBase::CountUp(kw::Ref<kw::Text> label, int64_t start, int64_t target) {
    // The speed is the whole distance per second: from 0 to 500, a frame of 0.1 seconds adds 50.
    const double speed = std::fabs(std::ceil(static_cast<double>(target - start)));
    double value = static_cast<double>(start);
    while (kw::Text* text = label.Get()) {
        // The cast drops the fraction, so counting from 10 down to 5 ends as soon as the value is
        // below 6.
        if (static_cast<int64_t>(value) == target) {
            text->SetText(std::to_string(target));
            co_return;
        }
        const double step = speed * kw::Time::deltaTime();
        value = target > value ? std::min(value + step, double(target)) : std::max(value - step, double(target));
        char buf[48];
        std::snprintf(buf, sizeof buf, "%.1f", value);
        text->SetText(buf);
        co_await kw::NextFrame();
    }
}

}  // namespace kindwater
