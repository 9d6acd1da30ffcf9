// A malformed document logs one error naming the file and the JSON pointer, and leaves nothing.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Object.h"
#include "engine/data/DocumentReader.h"
#include "engine/data/Registry.h"
#include "engine/data/Template.h"
#include "tests/engine/data/TestTypes.h"
#include "tests/support/EngineTest.h"

namespace kwtest {
namespace {

class MalformedDocumentTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterTestTypes();
    }
};

// One broken document paired with the text its error must contain. Matching only a part lets a row
// leave out the tail of a message while still fixing the file name, and in most rows the pointer
// too.
struct BadCase {
    const char* document;
    const char* error;  // expected part of the one error line
};

// Each row breaks one rule, and the pointer must lead to the exact value. Pointers follow JSON
// Pointer escaping, where "~" becomes "~0" and "/" becomes "~1", so the key "a/b~" shows as
// "/a~1b~0"; the document itself shows as "/". Numbers are not bent to fit: 1.5 is refused for a
// whole-number field, and 3000000000 is refused for "i" because it is above 2147483647. References
// fail in two ways, with no object at the path or with an object that lacks the wanted component.
const BadCase kBadTemplates[] = {
    {R"({"name": )", "bad.json: invalid JSON"},
    {R"([1])", "bad.json: /: expected an object"},
    {R"({"nmae": "x"})", "bad.json: /nmae: unknown key 'nmae'"},
    {R"({"a/b~": 1})", "bad.json: /a~1b~0: unknown key"},
    {R"({"name": 5})", "bad.json: /name: expected a string"},
    {R"({"rect": "yes"})", "bad.json: /rect: expected true or false"},
    {R"({"children": {}})", "bad.json: /children: expected an array of objects"},
    {R"({"components": [{}]})", "bad.json: /components/0: a component needs a \"type\""},
    {R"({"components": [{"type": "Nope"}]})", "bad.json: /components/0/type: unknown component type 'Nope'"},
    {R"({"components": [{"type": "SlotGroup"}]})", "bad.json: /components/0/type: 'SlotGroup' is a value type"},
    {R"({"components": [{"type": "Transform"}]})", "bad.json: /components/0/type: the transform's fields go under"},
    {R"({"components": [{"type": "Widget", "enabled": 1}]})", "bad.json: /components/0/enabled: expected true or false"},
    {R"({"components": [{"type": "Everything", "nope": 1}]})",
     "bad.json: /components/0/nope: unknown field 'nope' of Everything"},
    {R"({"children": [{}, {"components": [{"type": "Widget", "order": "x"}]}]})",
     "bad.json: /children/1/components/0/order: expected a number"},
    {R"({"components": [{"type": "Widget", "order": 1.5}]})", "bad.json: /components/0/order: expected a whole number"},
    {R"({"components": [{"type": "Everything", "i": 3000000000}]})", "bad.json: /components/0/i: number out of range"},
    {R"({"components": [{"type": "Everything", "b": 1}]})", "bad.json: /components/0/b: expected true or false"},
    {R"({"components": [{"type": "Everything", "s": null}]})", "bad.json: /components/0/s: expected a string"},
    {R"({"components": [{"type": "Everything", "v2": [1, 2, 3]}]})",
     "bad.json: /components/0/v2: expected an array of 2 numbers"},
    {R"({"components": [{"type": "Everything", "color": "#12345"}]})", "bad.json: /components/0/color: expected a colour"},
    {R"({"components": [{"type": "Everything", "color": "#GG0000"}]})", "bad.json: /components/0/color: expected a colour"},
    {R"({"components": [{"type": "Everything", "q": [0, 0]}]})", "bad.json: /components/0/q: expected euler angles"},
    {R"({"components": [{"type": "Everything", "fill": "Diagonal"}]})",
     "bad.json: /components/0/fill: 'Diagonal' is not a value of Fill"},
    {R"({"components": [{"type": "Everything", "ints": [1, "two"]}]})", "bad.json: /components/0/ints/1: expected a number"},
    {R"({"components": [{"type": "Everything", "group": {"capacity": true}}]})",
     "bad.json: /components/0/group/capacity: expected a number"},
    {R"({"components": [{"type": "Everything", "group": {"size": 1}}]})",
     "bad.json: /components/0/group/size: unknown field 'size' of SlotGroup"},
    {R"({"components": [{"type": "Everything", "layout": {"extra": [{}, {"anchor": 3}]}}]})",
     "bad.json: /components/0/layout/extra/1/anchor: expected an object path or null"},
    {R"({"components": [{"type": "Everything", "target": "Missing"}]})",
     "bad.json: /components/0/target: no object at path 'Missing'"},
    {R"({"children": [{"name": "A"}], "components": [{"type": "Everything", "targets": [".", "A/B"]}]})",
     "bad.json: /components/0/targets/1: no object at path 'A/B'"},
    {R"({"children": [{"name": "A"}], "components": [{"type": "Everything", "widget": "A"}]})",
     "bad.json: /components/0/widget: object at path 'A' has no kwtest::Widget component"},
    {R"({"components": [{"type": "Everything", "asset": 7}]})", "bad.json: /components/0/asset: expected an asset path"},
    {R"({"transform": {"localScale": [1, 2]}})", "bad.json: /transform/localScale: expected an array of 3 numbers"},
    {R"({"transform": {"pivot": [0, 0]}})", "bad.json: /transform/pivot: unknown field 'pivot' of Transform"},
};

TEST_F(MalformedDocumentTest, EachBadTemplateLogsItsPointerAndYieldsNothing) {
    for (const BadCase& c : kBadTemplates) {
        SCOPED_TRACE(c.document);
        // The log and the baseline are taken afresh for each document, so one row's errors or
        // leftovers are not counted against the next.
        log().Clear();
        const size_t liveBefore = kw::ObjectTable::LiveCount();
        auto t = kw::Template::FromText(c.document, "bad.json");
        EXPECT_EQ(t, nullptr);
        // Many rows fail deep in the tree, when objects may already have been created, and all of
        // these must be gone once the read returns.
        EXPECT_EQ(kw::ObjectTable::LiveCount(), liveBefore) << "half-built objects were left behind";
        // Exactly one error means that reading stops at the first fault and does not report
        // follow-on ones. This is an ASSERT because the failure message below reads the last log
        // entry, which needs a log that is not empty.
        ASSERT_EQ(log().Count(kw::LogLevel::Error), 1);
        EXPECT_TRUE(log().Contains(kw::LogLevel::Error, c.error)) << log().entries().back().message;
    }
}

TEST_F(MalformedDocumentTest, BadSceneListsLeaveNoRootsBehind) {
    // In the second and third documents root A is valid and the fault is in B, so an object that
    // was fine by itself has to be discarded as well. The third is well formed and fails only when
    // the path "C" is looked up and matches no root.
    const BadCase cases[] = {
        {R"({"name": "NotAList"})", "bad.json: /: expected an array of root objects"},
        {R"([{"name": "A"}, {"name": "B", "components": [{"type": "Nope"}]}])",
         "bad.json: /1/components/0/type: unknown component type"},
        {R"([{"name": "A"}, {"name": "B", "components": [{"type": "Probe", "peer": "C"}]}])",
         "bad.json: /1/components/0/peer: no object at path 'C'"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.document);
        log().Clear();
        const size_t liveBefore = kw::ObjectTable::LiveCount();
        // The reader hands its roots back through this list, so after a failure it must be empty
        // and hold no pointers to discarded objects.
        std::vector<kw::GameObject*> roots;
        EXPECT_FALSE(kw::DocumentReader::ReadObjectList(c.document, "bad.json", kw::Registry::Instance(), roots));
        EXPECT_TRUE(roots.empty());
        EXPECT_EQ(kw::ObjectTable::LiveCount(), liveBefore);
        ASSERT_EQ(log().Count(kw::LogLevel::Error), 1);
        EXPECT_TRUE(log().Contains(kw::LogLevel::Error, c.error)) << log().entries().back().message;
    }
}

TEST_F(MalformedDocumentTest, MissingTemplateIsOneError) {
    kw::Application::SetDataPath(dataDir());
    EXPECT_EQ(kw::Template::Load("System/UI/Nothing"), nullptr);
    // A path that climbs out of the data folder with ".." must fail like a missing template, with
    // null and an error.
    EXPECT_EQ(kw::Template::Load("../../etc/passwd"), nullptr);
    // Two failed loads, one error each.
    EXPECT_EQ(log().Count(kw::LogLevel::Error), 2);
    EXPECT_TRUE(log().Contains(kw::LogLevel::Error, "System/UI/Nothing.json: no such template"));
    // The data path is shared by the whole process and this fixture has no TearDown to reset it.
    // The checks above are all EXPECTs, which do not end the test early, so a failed check still
    // reaches this line.
    kw::Application::SetDataPath("");
}

}  // namespace
}  // namespace kwtest
