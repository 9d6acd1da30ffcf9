// Every field kind read from a template, and copied unchanged by Instantiate.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/data/AssetResolver.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Registry.h"
#include "engine/data/Template.h"
#include "tests/engine/data/TestTypes.h"
#include "tests/support/EngineTest.h"

namespace kwtest {

// A field kind added from outside the data layer: "lo..hi".
struct Span {
    int lo = 0, hi = 0;
};

}  // namespace kwtest

// An explicit specialisation has to sit in a namespace that encloses the template, so kwtest is
// closed before it and reopened after. It also has to come before anything that uses the traits
// for Span, such as the bindings further down.
template <>
struct kw::FieldTraits<kwtest::Span> {
    static bool Read(kwtest::Span& out, const nlohmann::json& j, kw::ReadContext& ctx) {
        // Parsing goes into locals, so a rejected value leaves the output as it was. The string
        // check comes first because get_ref throws on any other JSON type. Equal ends pass, as in
        // "3..3", while "9..1" fails on lo > hi.
        int lo = 0, hi = 0;
        if (!j.is_string() || std::sscanf(j.get_ref<const std::string&>().c_str(), "%d..%d", &lo, &hi) != 2 || lo > hi)
            return ctx.Fail("expected \"lo..hi\"");
        out = {lo, hi};
        return true;
    }
    // A span holds no object references, so plain assignment is enough and the clone context goes
    // unused.
    static void Copy(const kwtest::Span& in, kwtest::Span& out, kw::CloneContext&) { out = in; }
};

namespace kwtest {
namespace {

// Holds the added kind both bare and inside a vector, so that the list handling is exercised with
// a kind it was not written for.
class Spanned final : public kw::Component {
public:
    Span span;
    std::vector<Span> spans;
};

// Bindings are checked when they are compiled.
template <class Builder, class Member>
concept Bindable = requires(Builder b, Member m) { b.Field("x", m); };
// The concept asks only whether the Field call compiles, so a refused binding turns into false
// here instead of stopping the build. Field must therefore reject bad members in its signature; an
// error raised inside its body would not be seen by these checks.
static_assert(Bindable<kw::TypeBuilder<Everything>, decltype(&Widget::order)>, "a base's member binds");
static_assert(!Bindable<kw::TypeBuilder<Widget>, decltype(&Everything::i)>, "a derived type's member does not");
static_assert(!Bindable<kw::TypeBuilder<Probe>, decltype(&Widget::order)>, "nor an unrelated type's");
struct WithPointer {
    int* p = nullptr;
};
static_assert(!Bindable<kw::TypeBuilder<WithPointer>, decltype(&WithPointer::p)>, "nor a kind without traits");

using kw::GameObject;

class FieldKindsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterTestTypes();
    }
    // The resolver is shared by the whole process, and one test installs a lambda that captures
    // its own locals by reference. Clearing it here keeps later tests from calling into a finished
    // one.
    void TearDown() override {
        kw::AssetResolver::Set(nullptr);
        EngineTest::TearDown();
    }
};

// Most values sit apart from what an unset field would plausibly hold, and several test a
// conversion. "big" does not fit in 32 bits, "tint" has three numbers and gets an alpha of 1, "q"
// has length 2 and must be normalised, and "localRotation" has three numbers and is read as Euler
// angles. Object paths start at the document's root, where "." is the root itself. "widget" names
// an object too, but resolves to the Widget component on it.
constexpr const char* kEverything = R"({
  "name": "Root",
  "tag": "Player",
  "layer": 5,
  "children": [ {"name": "Panel", "active": false, "children": [ {"name": "Button",
                  "components": [ {"type": "Widget", "order": 7} ]} ]} ],
  "transform": {"localPosition": [1, 2, 3], "localRotation": [0, 0, 90], "localScale": [2, 2, 1]},
  "components": [ {
    "type": "Everything",
    "enabled": false,
    "order": 3, "tint": [0.5, 0.25, 0],
    "i": -42, "big": 9000000000, "f": 1.5, "d": 0.125, "b": true, "s": "hello",
    "fill": "Radial360",
    "v2": [1, 2], "v3": [1, 2, 3], "v4": [1, 2, 3, 4],
    "color": "#FF8000",
    "q": [0, 0, 0, 2],
    "ints": [1, 2, 3], "strings": ["a", "b"], "flags": [true, false, true],
    "grid": [[1, 2], [], [3]],
    "group": {"title": "bag", "capacity": 4, "anchor": "Panel", "slots": ["Panel/Button", null]},
    "layout": {"main": {"title": "m"}, "extra": [{"title": "x", "anchor": "."}, {"capacity": 2}]},
    "target": "Panel/Button",
    "widget": "Panel/Button",
    "where": "Panel",
    "targets": [".", "Panel", null],
    "asset": "Atlases/Main"
  } ]
})";

// Runs on the prototype and on its copy. The expected objects are looked up in the tree passed in,
// so a copy whose references still pointed into the prototype would fail. The ASSERT lines leave
// only this helper, and the calling test carries on after them.
void ExpectEverything(GameObject* root) {
    ASSERT_NE(root, nullptr);
    auto* e = root->GetComponent<Everything>();
    ASSERT_NE(e, nullptr);
    GameObject* panel = root->transform()->GetChild(0)->gameObject();
    GameObject* button = panel->transform()->GetChild(0)->gameObject();
    auto* buttonWidget = button->GetComponent<Widget>();

    EXPECT_EQ(root->tag(), "Player");
    EXPECT_EQ(root->layer(), 5);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(e->enabled());
    EXPECT_EQ(root->transform()->localPosition(), kw::Vec3(1, 2, 3));
    // The angle goes through a quaternion and back, so it is compared with a tolerance, while
    // position and scale must match exactly.
    EXPECT_NEAR(root->transform()->localRotation().EulerZ(), 90.f, 1e-3f);
    EXPECT_EQ(root->transform()->localScale(), kw::Vec3(2, 2, 1));

    EXPECT_EQ(e->order, 3);
    EXPECT_EQ(e->tint, (kw::Color{0.5f, 0.25f, 0, 1}));
    EXPECT_EQ(e->i, -42);
    EXPECT_EQ(e->big, 9000000000LL);
    EXPECT_FLOAT_EQ(e->f, 1.5f);
    EXPECT_DOUBLE_EQ(e->d, 0.125);
    EXPECT_TRUE(e->b);
    EXPECT_EQ(e->s, "hello");
    EXPECT_EQ(e->fill, Fill::Radial360);
    EXPECT_EQ(e->v2, kw::Vec2(1, 2));
    EXPECT_EQ(e->v3, kw::Vec3(1, 2, 3));
    EXPECT_EQ(e->v4, (kw::Vec4{1, 2, 3, 4}));
    EXPECT_EQ(e->color, kw::Color::FromRgba8(255, 128, 0));
    EXPECT_EQ(e->q, (kw::Quat{0, 0, 0, 1}));  // normalised
    EXPECT_EQ(e->ints, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(e->strings, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(e->flags, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(e->grid, (std::vector<std::vector<float>>{{1, 2}, {}, {3}}));
    EXPECT_EQ(e->group.title, "bag");
    EXPECT_EQ(e->group.capacity, 4);
    EXPECT_EQ(e->group.anchor.Get(), panel);
    // A null entry keeps its place in the list: two slots are read, and the second is present but
    // not set.
    ASSERT_EQ(e->group.slots.size(), 2u);
    EXPECT_EQ(e->group.slots[0].Get(), buttonWidget);
    EXPECT_FALSE(e->group.slots[1].WasSet());
    EXPECT_EQ(e->layout.main.title, "m");
    ASSERT_EQ(e->layout.extra.size(), 2u);
    EXPECT_EQ(e->layout.extra[0].anchor.Get(), root);
    EXPECT_EQ(e->layout.extra[1].capacity, 2);
    EXPECT_EQ(e->target.Get(), button);
    EXPECT_EQ(e->widget.Get(), buttonWidget);
    EXPECT_EQ(e->where.Get(), panel->transform());
    ASSERT_EQ(e->targets.size(), 3u);
    EXPECT_EQ(e->targets[0].Get(), root);
    EXPECT_EQ(e->targets[1].Get(), panel);
    EXPECT_FALSE(e->targets[2]);
    EXPECT_EQ(e->asset.path(), "Atlases/Main");
    EXPECT_EQ(buttonWidget->order, 7);
}

TEST_F(FieldKindsTest, TemplateReadsEveryKindAndInstantiateCopiesIt) {
    auto t = kw::Template::FromText(kEverything, "everything.json");
    ASSERT_NE(t, nullptr);
    ExpectEverything(t->prototype());
    // The prototype is fully readable yet not live; Instantiate is what yields a live object.
    EXPECT_FALSE(t->prototype()->IsLive());

    GameObject* copy = t->Instantiate();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Root(Clone)");
    copy->SetName("Root");
    ExpectEverything(copy);
    // Counts errors from both the read and the copy, as the log is not cleared in between.
    EXPECT_EQ(log().Count(kw::LogLevel::Error), 0);
}

TEST_F(FieldKindsTest, EnumsByNumberAndColoursInEveryForm) {
    struct Case {
        const char* fields;
        Fill fill;
        kw::Color color;
    };
    // Enums are accepted by name or number: 1 is Vertical and 0 is Horizontal. Hex colours take
    // either letter case, with six digits or eight, where the last pair is alpha: "#11223344" has
    // alpha 0x44. The array form may carry alpha as its fourth number.
    const Case cases[] = {
        {R"("fill": 1, "color": "#11223344")", Fill::Vertical, kw::Color::FromRgba8(0x11, 0x22, 0x33, 0x44)},
        {R"("fill": "Vertical", "color": [0.1, 0.2, 0.3, 0.4])", Fill::Vertical, {0.1f, 0.2f, 0.3f, 0.4f}},
        {R"("fill": 0, "color": "#abcdef")", Fill::Horizontal, kw::Color::FromRgba8(0xAB, 0xCD, 0xEF)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // Only the fields differ between cases, so the shared start and end of the document are
        // joined around them.
        auto t = kw::Template::FromText(std::string(R"({"components": [{"type": "Everything", )") + c.fields + "}]}",
                                        "case.json");
        ASSERT_NE(t, nullptr);
        auto* e = t->prototype()->GetComponent<Everything>();
        EXPECT_EQ(e->fill, c.fill);
        EXPECT_EQ(e->color, c.color);
    }
}

TEST_F(FieldKindsTest, RectTransformFieldsAndKindInheritedByChildren) {
    auto t = kw::Template::FromText(R"({"name": "Window", "rect": true,
        "transform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 1],
                      "anchoredPosition": [10, -20], "sizeDelta": [-40, -60], "localPosition": [0, 0, 5]},
        "children": [{"name": "Plain", "rect": false}, {"name": "Inner"}]})",
                                    "rect.json");
    ASSERT_NE(t, nullptr);
    // The list is built before the loop starts, so the copy is made first and both trees then go
    // through the same checks.
    for (GameObject* go : {t->prototype(), t->Instantiate()}) {
        auto* rt = go->transform()->AsRect();
        ASSERT_NE(rt, nullptr);
        EXPECT_EQ(rt->anchorMin(), kw::Vec2(0, 0));
        EXPECT_EQ(rt->anchorMax(), kw::Vec2(1, 1));
        EXPECT_EQ(rt->pivot(), kw::Vec2(0, 1));
        // anchoredPosition is applied after localPosition, which only keeps its depth.
        EXPECT_EQ(rt->anchoredPosition(), kw::Vec2(10, -20));
        EXPECT_FLOAT_EQ(rt->localPosition().z, 5);
        EXPECT_EQ(rt->sizeDelta(), kw::Vec2(-40, -60));
        // "Plain" overrides the parent's kind with its own "rect": false. "Inner" has no such key
        // and becomes a rect because its parent is one.
        EXPECT_FALSE(go->transform()->GetChild(0)->IsRect());
        EXPECT_TRUE(go->transform()->GetChild(1)->IsRect());
    }
}

TEST_F(FieldKindsTest, AssetRefsResolveLazilyThroughTheInstalledResolver) {
    FakeAsset atlas("Main");
    int calls = 0;
    auto t = kw::Template::FromText(R"({"components": [{"type": "Everything", "asset": "Atlases/Main"}]})", "a.json");
    ASSERT_NE(t, nullptr);
    auto* e = t->prototype()->GetComponent<Everything>();
    // A miss must not be remembered: the same reference has to find the asset once a resolver is
    // installed below.
    EXPECT_EQ(e->asset.Get(), nullptr);  // nothing installed yet

    // The resolver receives the requested type along with the path, and this one answers only when
    // both match. It counts its calls so that the test can tell a remembered result from a new
    // lookup.
    kw::AssetResolver::Set([&](const std::string& path, std::type_index type) -> kw::Object* {
        ++calls;
        return path == "Atlases/Main" && type == typeid(FakeAsset) ? &atlas : nullptr;
    });
    EXPECT_EQ(e->asset.Get(), &atlas);
    EXPECT_EQ(e->asset.Get(), &atlas);
    EXPECT_EQ(calls, 1);  // the hit is remembered
    // Changing the path drops the remembered asset. The next Get asks the resolver again, which
    // brings the count to 2, and returns null because this resolver does not know the new path.
    e->asset.SetPath("Atlases/Other");
    EXPECT_EQ(e->asset.Get(), nullptr);
    EXPECT_EQ(calls, 2);
}

TEST_F(FieldKindsTest, FieldKindsAddedThroughTraitsWorkInListsToo) {
    // Registered here and not in SetUp, since no other test uses this type. Field returns the
    // builder, so both bindings go into one chain.
    kw::Registry::Instance().Component<Spanned>("Spanned").Field("span", &Spanned::span).Field("spans", &Spanned::spans);
    auto t = kw::Template::FromText(R"({"components": [{"type": "Spanned", "span": "2..5", "spans": ["0..1", "3..3"]}]})",
                                    "span.json");
    ASSERT_NE(t, nullptr);
    // Reading through an instantiated copy covers the Copy function of the traits as well as Read.
    auto* s = t->Instantiate()->GetComponent<Spanned>();
    EXPECT_EQ(s->span.hi, 5);
    ASSERT_EQ(s->spans.size(), 2u);
    EXPECT_EQ(s->spans[1].lo, 3);
    EXPECT_EQ(kw::Template::FromText(R"({"components": [{"type": "Spanned", "spans": ["9..1"]}]})", "span.json"), nullptr);
    // The two parts of the message come from different places: the list adds the index to the
    // pointer, and the text after it is what the Span traits passed to Fail.
    EXPECT_TRUE(log().Contains(kw::LogLevel::Error, "span.json: /components/0/spans/0: expected \"lo..hi\""));
}

}  // namespace
}  // namespace kwtest
