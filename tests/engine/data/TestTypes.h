#pragma once
// Component types that exercise every field kind, registered into the global registry.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/AssetRef.h"

namespace kwtest {

enum class Fill { Horizontal = 0, Vertical = 1, Radial360 = 4 };

// An asset type for asset-reference fields.
class FakeAsset final : public kw::Object {
public:
    explicit FakeAsset(std::string name) : m_name(std::move(name)) {}
    const std::string& GetName() const override { return m_name; }

private:
    std::string m_name;
};

class Widget;

struct SlotGroup {
    std::string title;
    int capacity = 0;
    kw::Ref<kw::GameObject> anchor;
    std::vector<kw::Ref<Widget>> slots;
};

struct Layout {
    SlotGroup main;
    std::vector<SlotGroup> extra;
};

// A base with fields of its own, to check inheritance.
class Widget : public kw::Component {
public:
    int order = 0;
    kw::Color tint = kw::Color::White();
};

class Everything final : public Widget {
public:
    int i = 0;
    int64_t big = 0;
    float f = 0;
    double d = 0;
    bool b = false;
    std::string s;
    Fill fill = Fill::Horizontal;
    kw::Vec2 v2;
    kw::Vec3 v3;
    kw::Vec4 v4;
    kw::Color color;
    kw::Quat q;
    std::vector<int> ints;
    std::vector<std::string> strings;
    std::vector<bool> flags;
    std::vector<std::vector<float>> grid;
    SlotGroup group;
    Layout layout;
    kw::Ref<kw::GameObject> target;
    kw::Ref<Widget> widget;
    kw::Ref<kw::Transform> where;
    std::vector<kw::Ref<kw::GameObject>> targets;
    kw::AssetRef<FakeAsset> asset;
};

// Records what it saw when it woke, and the order of lifecycle calls across instances.
class Probe final : public kw::Component {
public:
    int value = 0;
    kw::Ref<kw::GameObject> peer;
    kw::Ref<Probe> peerProbe;

    int valueAtAwake = -1;
    bool peerSetAtAwake = false;
    kw::GameObject* peerAtAwake = nullptr;
    static std::vector<std::string>& Calls();

    void Awake() override;
    void OnEnable() override;
};

// Registers the types above into the global registry (harmless when repeated).
void RegisterTestTypes();

}  // namespace kwtest
