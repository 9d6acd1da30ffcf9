// Instantiating a 200-object window template: a tree of rect objects with a few components
// each and references between them, as the UI windows are.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/AssetRef.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Registry.h"
#include "engine/data/Template.h"

namespace {

// Builds a window document as JSON text, reads it into a template, and times three things:
// instantiating the template, instantiating and destroying it, and reading the text. The component
// classes do nothing themselves; they give the template fields of different kinds, from plain
// values to references and lists of references. Their types have to be registered before the text
// is read, because the text refers to them by name. Fixture's constructor keeps that order, and
// Get runs it once for all the benchmarks.
class Sprite final : public kw::Object {
public:
    const std::string& GetName() const override { return m_name; }

private:
    std::string m_name = "Sprite";
};

class Picture final : public kw::Component {
public:
    kw::Color color;
    kw::AssetRef<Sprite> sprite;
    bool raycastTarget = true;
    kw::Vec4 border;
};

class Label final : public kw::Component {
public:
    std::string text;
    int fontSize = 24;
    kw::Color color;
};

class Press final : public kw::Component {
public:
    kw::Ref<Picture> targetGraphic;
    kw::Ref<kw::GameObject> onClickTarget;
    int transition = 1;
    float fadeDuration = 0.1f;
};

class Stack final : public kw::Component {
public:
    std::vector<kw::Ref<kw::GameObject>> items;
    kw::Vec2 spacing;
};

class Window final : public kw::Component {
public:
    std::vector<kw::Ref<Stack>> panels;
    kw::Ref<Press> close;
};

// These strings are the "type" values and field keys that WindowDocument writes, so a name changed
// here has to change there too.
void Register() {
    auto& r = kw::Registry::Instance();
    r.Component<Picture>("Picture")
        .Field("color", &Picture::color)
        .Field("sprite", &Picture::sprite)
        .Field("raycastTarget", &Picture::raycastTarget)
        .Field("border", &Picture::border);
    r.Component<Label>("Label").Field("text", &Label::text).Field("fontSize", &Label::fontSize).Field("color", &Label::color);
    r.Component<Press>("Press")
        .Field("targetGraphic", &Press::targetGraphic)
        .Field("onClickTarget", &Press::onClickTarget)
        .Field("transition", &Press::transition)
        .Field("fadeDuration", &Press::fadeDuration);
    r.Component<Stack>("Stack").Field("items", &Stack::items).Field("spacing", &Stack::spacing);
    r.Component<Window>("Window").Field("panels", &Window::panels).Field("close", &Window::close);
}

// Root + 9 panels + 190 items = 200 objects, ~500 components.
std::string WindowDocument() {
    constexpr int kPanels = 9, kItems = 190;
    std::string panels, panelRefs;
    for (int p = 0; p < kPanels; ++p) {
        // The first panels take the remainder: 190 / 9 is 21 with 1 left over, so Panel0 gets 22
        // items and the other eight get 21 each.
        const int count = kItems / kPanels + (p < kItems % kPanels ? 1 : 0);
        std::string items, itemRefs;
        for (int i = 0; i < count; ++i) {
            const std::string name = "Item" + std::to_string(i);
            // Item names repeat from panel to panel, so a reference needs the panel as well, as in
            // "Panel3/Item0". The root's own name is not part of the path.
            const std::string path = "Panel" + std::to_string(p) + "/" + name;
            // The comma goes before every item but the first, which keeps the JSON array valid.
            // Items are 80 high and step down by 80: Item2 sits at -160.
            items += std::string(i ? "," : "") + R"({"name": ")" + name +
                     R"(", "transform": {"anchoredPosition": [0, )" + std::to_string(-i * 80) +
                     R"(], "sizeDelta": [300, 80]}, "components": [)"
                     R"({"type": "Picture", "color": "#FFFFFFFF", "sprite": "Atlases/Main/Slot", "border": [4, 4, 4, 4]},)"
                     R"({"type": "Label", "text": "Slot", "fontSize": 28, "color": "#202020"},)"
                     R"({"type": "Press", "targetGraphic": ")" + path + R"(", "onClickTarget": "."}]})";
            itemRefs += std::string(i ? "," : "") + "\"" + path + "\"";
        }
        // The references in "items" come before the "children" they point to, so their targets do
        // not exist yet when the text is read from front to back.
        panels += std::string(p ? "," : "") + R"({"name": "Panel)" + std::to_string(p) +
                  R"(", "components": [{"type": "Picture"}, {"type": "Stack", "spacing": [0, 8], "items": [)" + itemRefs +
                  "]}], \"children\": [" + items + "]}";
        panelRefs += std::string(p ? "," : "") + "\"Panel" + std::to_string(p) + "\"";
    }
    // "close" fills a Ref to a Press and "panels" fills Refs to Stacks, so these paths must lead
    // to objects that carry those components.
    return R"({"name": "BagUI", "rect": true, "transform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},)"
           R"("components": [{"type": "Window", "close": "Panel0/Item0", "panels": [)" +
           panelRefs + "]}], \"children\": [" + panels + "]}";
}

struct Fixture {
    std::unique_ptr<kw::Template> tmpl;
    Fixture() {
        kw::Log::SetLevel(kw::LogLevel::Error);
        Register();
        tmpl = kw::Template::FromText(WindowDocument(), "System/UI/BagUI.json");
        // Without a template the benchmarks would call through a null pointer, so a failed read
        // ends the program here.
        if (!tmpl) std::abort();
    }
};

Fixture& Get() {
    // Built on the first call, before the caller's timed loop begins, and then shared.
    static Fixture f;
    return f;
}

void BM_Instantiate(benchmark::State& state) {
    auto& f = Get();
    for (auto _ : state) {
        kw::GameObject* go = f.tmpl->Instantiate();
        benchmark::DoNotOptimize(go);
        // The copy is destroyed with the clock stopped, so objects do not pile up and only their
        // making is counted. Stopping and restarting the clock has a cost of its own, which
        // BM_InstantiateAndDestroy avoids by timing both halves.
        state.PauseTiming();
        kw::GameObject::DestroyImmediate(go);
        state.ResumeTiming();
    }
    state.counters["objects"] = 200;
}
BENCHMARK(BM_Instantiate)->Unit(benchmark::kMicrosecond);

void BM_InstantiateAndDestroy(benchmark::State& state) {
    auto& f = Get();
    for (auto _ : state) {
        kw::GameObject* go = f.tmpl->Instantiate();
        benchmark::DoNotOptimize(go);
        kw::GameObject::DestroyImmediate(go);
    }
}
BENCHMARK(BM_InstantiateAndDestroy)->Unit(benchmark::kMicrosecond);

// Reading the document into a prototype: the one-time cost of a template load.
void BM_LoadTemplate(benchmark::State& state) {
    // Called only for its side effects: the types must be registered before FromText meets their
    // names.
    Get();
    const std::string doc = WindowDocument();
    for (auto _ : state) {
        auto t = kw::Template::FromText(doc, "System/UI/BagUI.json");
        // The template is freed at the end of each pass, inside the timing, so the figure includes
        // its destruction.
        benchmark::DoNotOptimize(t.get());
    }
}
BENCHMARK(BM_LoadTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
