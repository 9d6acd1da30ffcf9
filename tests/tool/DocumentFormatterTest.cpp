// The canonical form of templates and scenes: what it leaves out, how it lays values out, and
// that a formatted document always builds the tree its original built.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/tool/DocumentFormatter.h"
#include "engine/data/Registry.h"
#include "src/GameTypes.h"
#include "tests/support/EngineTest.h"

namespace kwtest {
namespace {

using kindwater::tool::DocumentFormatter;

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class DocumentFormatterTest : public EngineTest {
protected:
    // The types go in after the engine reset. The formatter member was built before SetUp ran,
    // from the same registry instance.
    void SetUp() override {
        EngineTest::SetUp();
        kindwater::RegisterAllTypes(kw::Registry::Instance());
    }
    DocumentFormatter formatter{kw::Registry::Instance()};
};

// Load, format, load again: the same objects, components and field values; and formatting
// the result changes nothing more.
TEST_F(DocumentFormatterTest, EveryShippedTemplateAndSceneRoundTrips) {
    // Counts the documents really tested, so that an assets path without any cannot pass
    // unnoticed.
    int documents = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(KINDWATER_ASSETS_DIR)) {
        if (entry.path().extension() != ".json") continue;
        const std::string text = ReadText(entry.path());
        // The false turns exceptions off: text that does not parse gives a discarded value, and
        // IsDocument decides whether the file takes part.
        const auto doc = nlohmann::json::parse(text, nullptr, false);
        if (!DocumentFormatter::IsDocument(doc)) continue;
        ++documents;
        const std::string file = entry.path().string();
        SCOPED_TRACE(file);
        // Dump is the yardstick: it is taken before and after formatting, and the two must be
        // equal. The result can be empty, hence the assert before it is used.
        const auto before = formatter.Dump(text, file);
        ASSERT_TRUE(before);
        const auto formatted = formatter.Format(text, file);
        ASSERT_TRUE(formatted.ok) << formatted.error;
        const auto after = formatter.Dump(formatted.text, file);
        ASSERT_TRUE(after);
        EXPECT_EQ(*before, *after);
        // Formatting its own output must give the same text, or each run of the formatter would
        // change the files again.
        const auto again = formatter.Format(formatted.text, file);
        ASSERT_TRUE(again.ok) << again.error;
        EXPECT_EQ(again.text, formatted.text);
    }
    EXPECT_GT(documents, 0) << "no templates found under " << KINDWATER_ASSETS_DIR;
}

TEST_F(DocumentFormatterTest, WritesTheCanonicalForm) {
    struct Case {
        const char* what;
        const char* input;
        const char* expected;
    };
    // Each expected text is compared exactly, spaces and line breaks included. In the first,
    // active, enabled, raycastTarget, tag and layer hold their defaults and go; the child's rect
    // goes as its parent has it too, while the root's stays. In the second, localPosition 5, 6, 3
    // is written first, so the anchoredPosition 0, 0 after it still has an effect and is kept. In
    // the last, transform is too long for one line and is split by key, while each short pair
    // stays together.
    const Case cases[] = {
        {"object keys in order, fields in registry order, defaults and the parent's kind left out",
         R"({"children":[{"rect":true,"name":"Child","active":true}],"components":[{"raycastTarget":true,
             "type":"Image","enabled":true,"preserveAspect":true,"color":"#FF0000"}],"rect":true,"name":"Root",
             "tag":"Untagged","layer":0})",
         "{\n"
         "  \"name\": \"Root\",\n"
         "  \"rect\": true,\n"
         "  \"components\": [\n"
         "    { \"type\": \"Image\", \"color\": \"#FF0000\", \"preserveAspect\": true }\n"
         "  ],\n"
         "  \"children\": [\n"
         "    {\n"
         "      \"name\": \"Child\"\n"
         "    }\n"
         "  ]\n"
         "}\n"},
        {"a value that undoes an earlier one stays, even when it equals a fresh object's",
         R"({"name":"R","rect":true,"transform":{"localPosition":[5,6,3],"anchoredPosition":[0,0]}})",
         "{\n"
         "  \"name\": \"R\",\n"
         "  \"rect\": true,\n"
         "  \"transform\": { \"localPosition\": [5, 6, 3], \"anchoredPosition\": [0, 0] }\n"
         "}\n"},
        {"a reference stays; a null one goes; a disabled component says so",
         R"({"name":"Slot","rect":true,"components":[{"type":"Button"},
             {"type":"BaseSlot","enabled":false,"Btn":".","Value":null}]})",
         "{\n"
         "  \"name\": \"Slot\",\n"
         "  \"rect\": true,\n"
         "  \"components\": [\n"
         "    { \"type\": \"Button\" },\n"
         "    { \"type\": \"BaseSlot\", \"enabled\": false, \"Btn\": \".\" }\n"
         "  ]\n"
         "}\n"},
        {"a nested plain value's fields in registration order, kept as written",
         R"({"name":"A","components":[{"type":"Atlas","sprites":[{"sprite":"Atlases/X:a","name":"a"}]}]})",
         "{\n"
         "  \"name\": \"A\",\n"
         "  \"components\": [\n"
         "    {\n"
         "      \"type\": \"Atlas\",\n"
         "      \"sprites\": [\n"
         "        { \"name\": \"a\", \"sprite\": \"Atlases/X:a\" }\n"
         "      ]\n"
         "    }\n"
         "  ]\n"
         "}\n"},
        {"a scene: roots in order; what does not fit the line goes one entry per line",
         R"([{"name":"A"},{"name":"B","rect":true,"transform":{"anchorMin":[0.25,0.25],"anchorMax":[0.75,0.75],
             "pivot":[0.125,0.125],"anchoredPosition":[100.5,200.5],"sizeDelta":[300.25,400.25]}}])",
         "[\n"
         "  {\n"
         "    \"name\": \"A\"\n"
         "  },\n"
         "  {\n"
         "    \"name\": \"B\",\n"
         "    \"rect\": true,\n"
         "    \"transform\": {\n"
         "      \"anchorMin\": [0.25, 0.25],\n"
         "      \"anchorMax\": [0.75, 0.75],\n"
         "      \"pivot\": [0.125, 0.125],\n"
         "      \"anchoredPosition\": [100.5, 200.5],\n"
         "      \"sizeDelta\": [300.25, 400.25]\n"
         "    }\n"
         "  }\n"
         "]\n"},
    };
    for (const Case& c : cases) {
        // Names the case in a failure, since all cases share these lines.
        SCOPED_TRACE(c.what);
        const auto before = formatter.Dump(c.input, "case.json");
        // The input must load by itself, or the comparison below would prove nothing.
        ASSERT_TRUE(before);
        const auto result = formatter.Format(c.input, "case.json");
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(result.text, c.expected);
        // Two optionals are compared: before holds a value by now, so a dump that fails on the new
        // text is unequal too.
        EXPECT_EQ(formatter.Dump(result.text, "case.json"), before);
    }
}

TEST_F(DocumentFormatterTest, RefusesWhatItCannotFormatAndSaysWhy) {
    struct Case {
        const char* input;
        const char* error;
    };
    // Three stages of refusal: text that is not JSON, JSON that is neither a template nor a scene,
    // and a template that is well-formed but does not load.
    const Case cases[] = {
        {"{ \"name\": ", "bad.json: not valid JSON"},
        {R"({"default":"in","states":[]})", "bad.json: not a template (one object) or a scene (an array of objects)"},
        {R"({"name":"A","components":[{"type":"NoSuchThing"}]})",
         "bad.json: does not load (the error above says where); fix it first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        // The text is passed in directly; the file name serves as a label and opens each expected
        // error.
        const auto result = formatter.Format(c.input, "bad.json");
        EXPECT_FALSE(result.ok);
        // An exact match, so the name, the reason and the hint are all fixed by the test.
        EXPECT_EQ(result.error, c.error);
    }
}

}  // namespace
}  // namespace kwtest
