/*
 * Fills the global registry with string-named descriptions of the test types, and records how a
 * component wakes. Enum and value types are registered before the component whose fields use them.
 * Awake and OnEnable append to one list shared across instances, so a test can read the order of
 * calls between objects.
 */
#include "tests/engine/data/TestTypes.h"

#include "engine/data/Registry.h"

namespace kwtest {

// The list is built on first use and keeps its entries from test to test; a caller can clear it
// through the returned reference.
std::vector<std::string>& Probe::Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Copies the fields as they stand at this moment, so later changes cannot hide a value or
// reference that was filled in too late.
void Probe::Awake() {
    valueAtAwake = value;
    peerSetAtAwake = static_cast<bool>(peer);
    peerAtAwake = peer.Get();
    Calls().push_back("Awake " + gameObject()->name());
}

void Probe::OnEnable() { Calls().push_back("OnEnable " + gameObject()->name()); }

void RegisterTestTypes() {
    auto& r = kw::Registry::Instance();
    r.Enum<Fill>("Fill").Value("Horizontal", Fill::Horizontal).Value("Vertical", Fill::Vertical).Value("Radial360", Fill::Radial360);
    r.Value<SlotGroup>("SlotGroup")
        .Field("title", &SlotGroup::title)
        .Field("capacity", &SlotGroup::capacity)
        .Field("anchor", &SlotGroup::anchor)
        .Field("slots", &SlotGroup::slots);
    r.Value<Layout>("Layout").Field("main", &Layout::main).Field("extra", &Layout::extra);
    r.Component<Widget>("Widget").Field("order", &Widget::order).Field("tint", &Widget::tint);
    // The order and tint fields are not repeated here; the Base argument links to Widget,
    // registered just above.
    r.Component<Everything>("Everything", kw::Base<Widget>{})
        .Field("i", &Everything::i)
        .Field("big", &Everything::big)
        .Field("f", &Everything::f)
        .Field("d", &Everything::d)
        .Field("b", &Everything::b)
        .Field("s", &Everything::s)
        .Field("fill", &Everything::fill)
        .Field("v2", &Everything::v2)
        .Field("v3", &Everything::v3)
        .Field("v4", &Everything::v4)
        .Field("color", &Everything::color)
        .Field("q", &Everything::q)
        .Field("ints", &Everything::ints)
        .Field("strings", &Everything::strings)
        .Field("flags", &Everything::flags)
        .Field("grid", &Everything::grid)
        .Field("group", &Everything::group)
        .Field("layout", &Everything::layout)
        .Field("target", &Everything::target)
        .Field("widget", &Everything::widget)
        .Field("where", &Everything::where)
        .Field("targets", &Everything::targets)
        .Field("asset", &Everything::asset);
    r.Component<Probe>("Probe")
        .Field("value", &Probe::value)
        .Field("peer", &Probe::peer)
        .Field("peerProbe", &Probe::peerProbe);
}

}  // namespace kwtest
