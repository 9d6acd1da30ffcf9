// Every label of the shipped templates whose text is a term, in every language of the term
// table, measured with the real fonts at the size it is drawn: the text must fit the label's
// box. A label carrying a TextSizeFitter is measured at the size the fitter gives it. This
// reads the shipped templates and terms on purpose: it checks the content, as the content
// check does, so a new term or a longer translation that does not fit fails here by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/data/DocumentReader.h"
#include "engine/data/Registry.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextService.h"
#include "src/config/BuffCfg.h"
#include "src/config/ChestCfg.h"
#include "src/config/ConfigManager.h"
#include "src/config/ItemCfg.h"
#include "src/config/LevelCfg.h"
#include "src/config/MapCfg.h"
#include "src/config/SpeciesCfg.h"
#include "src/gameplay/ChestLook.h"
#include "src/ui/widgets/TextSizeFitter.h"
#include "tests/support/GameTest.h"

namespace kindwater {
namespace {

namespace fs = std::filesystem;

// The path under the template's root ("/Frame/Panel/Title").
std::string PathOf(const kw::Transform* t) {
    std::string path;
    for (; t && t->parent() && t->parent()->parent(); t = t->parent()) path = "/" + t->gameObject()->name() + path;
    return path;
}

// Labels the window's code fills from the tables' terms, by template and path from its root:
// every text the label can show in the current language.
using Texts = std::function<std::vector<std::string>()>;

template <typename Row>
Texts Each(std::string Row::*field) {
    return [field] {
        std::vector<std::string> out;
        for (const Row* row : ConfigManager::GetConfigList<Row>()) out.push_back(kw::Localization::Translate(row->*field));
        return out;
    };
}

std::vector<std::string> OpensAtLines() {
    std::vector<std::string> out;
    for (const ChestCfg* chest : ConfigManager::GetConfigList<ChestCfg>()) {
        const LevelCfg* title = ChestLook::OpeningTitle(*chest);
        std::string line = kw::Localization::Translate("Chest.OpensAt");
        if (auto at = line.find("{0}"); title && at != std::string::npos)
            line.replace(at, 3, kw::Localization::Translate(title->Name));
        out.push_back(line);
    }
    return out;
}

const std::multimap<std::string, std::pair<std::string, Texts>>& FilledLabels() {
    static const std::multimap<std::string, std::pair<std::string, Texts>> labels = {
        {"MainUI.json", {"/Frame/AndroidTopNode/TopNode/HeaderPanel/Level", Each(&LevelCfg::Name)}},
        {"MainUI.json", {"/Frame/MapNode/Title", Each(&MapCfg::Name)}},
        {"BagSlot.json", {"/MainNode/Name", Each(&ItemCfg::Name)}},
        {"BagSlot.json", {"/DragNode/Name2", Each(&ItemCfg::Name)}},
        {"BuffSlot.json", {"/Name", Each(&BuffCfg::Name)}},
        {"BuffInfoUI.json", {"/Frame/Panel/Title", Each(&BuffCfg::Name)}},
        {"BuffInfoUI.json", {"/Frame/Panel/Desc", Each(&BuffCfg::Desc)}},
        {"BuffInfoUI.json", {"/Frame/Panel/Desc2", Each(&BuffCfg::Desc2)}},
        {"CountSelectUI.json", {"/Frame/Panel/Name", Each(&ItemCfg::Name)}},
        {"ChestSlot.json", {"/Lock/LockTitle", OpensAtLines}},
        {"CreatureBookUI.json", {"/Frame/Panel/List/Entry/Name", Each(&ItemCfg::Name)}},
        {"CreatureBookUI.json", {"/Frame/Panel/List/Entry/Desc", Each(&ItemCfg::Desc)}},
        {"CreatureBookUI.json", {"/Frame/Panel/List/Entry/Species", Each(&SpeciesCfg::Name)}},
    };
    return labels;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class TermLabelWidthTest : public kwtest::GameTest {
protected:
    void TearDown() override {
        backend.reset();
        kw::TextService::Install(nullptr);
        kwtest::GameTest::TearDown();
    }

    // The size a text needs in its label's box: wrapped at the box's width when the label
    // wraps; the leading under the last line is no ink, so the last line needs only its size.
    static kw::Vec2 Needs(const kw::Text& text, const kw::Rect& box) {
        kw::TextService& fonts = kw::TextService::Current();
        const bool wrap = text.horizontalOverflow == kw::HorizontalWrapMode::Wrap;
        kw::Vec2 size = fonts.Measure(text.style(), text.text, wrap ? box.width : 0);
        const float line = fonts.Measure(text.style(), "Ag", 0).y;
        size.y -= std::max(0.f, line - static_cast<float>(text.fontSize));
        return size;
    }

    // Every term label of one template or scene, laid out on a canvas of the reference size,
    // tried in every language; each one that does not fit is a line of the answer.
    std::vector<std::string> Survey(const fs::path& file) {
        std::vector<std::string> faults;
        const std::string doc = ReadFile(file);
        const std::string name = file.filename().string();
        std::vector<kw::GameObject*> roots;
        if (doc.starts_with("[")) {
            if (!kw::DocumentReader::ReadObjectList(doc, name, kw::Registry::Instance(), roots)) {
                faults.push_back(name + " does not read");
                return faults;
            }
        } else if (kw::GameObject* root = kw::DocumentReader::ReadObject(doc, name, kw::Registry::Instance())) {
            roots.push_back(root);
        } else {
            faults.push_back(name + " does not read");
            return faults;
        }
        kw::GameObject* canvas = kw::GameObject::CreateDetached("Canvas", kw::TransformKind::Rect);
        canvas->transform()->AsRect()->SetSizeDelta({1080, 1920});
        for (kw::GameObject* root : roots)
            if (root->transform()->AsRect()) root->transform()->SetParent(canvas->transform(), false);

        for (kw::GameObject* root : roots) {
            if (auto* rect = root->transform()->AsRect()) kw::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
            for (kw::Text* text : root->GetComponentsInChildren<kw::Text>(true)) {
                auto* rect = text->transform()->AsRect();
                if (!rect) continue;
                const std::string path = PathOf(text->transform());
                // What the label shows: its own term, or what the code fills it with.
                std::vector<std::pair<std::string, Texts>> sources;
                const std::string term = text->text;
                if (kw::Localization::HasTerm(term))
                    sources.push_back({term, [term] { return std::vector{kw::Localization::Translate(term)}; }});
                for (auto [it, end] = FilledLabels().equal_range(name); it != end; ++it)
                    if (it->second.first == path) {
                        sources.push_back({"filled by its window", it->second.second});
                        found.insert(name + path);
                    }
                const int size = text->fontSize;
                auto* fitter = text->gameObject()->GetComponent<TextSizeFitter>();
                for (const auto& [what, texts] : sources) {
                    for (const std::string& language : kw::Localization::Languages()) {
                        kw::Localization::SetLanguage(language);
                        for (const std::string& shown : texts()) {
                            text->text = shown;
                            text->fontSize = size;
                            if (fitter) fitter->Start();
                            const kw::Rect box = rect->rect();
                            const kw::Vec2 needs = Needs(*text, box);
                            if (needs.x > box.width + 1 || needs.y > box.height + 1) {
                                std::string oneLine = shown;
                                for (size_t at; (at = oneLine.find('\n')) != std::string::npos;) oneLine.replace(at, 1, "\\n");
                                std::ostringstream s;
                                s << name << " " << path << " (" << what << ") in " << language << ": \"" << oneLine
                                  << "\" at size " << text->fontSize << " needs " << needs.x << " x " << needs.y
                                  << ", its box is " << box.width << " x " << box.height;
                                faults.push_back(s.str());
                            }
                        }
                    }
                }
                text->text = term;
                text->fontSize = size;
            }
        }
        kw::GameObject::DestroyImmediate(canvas);
        return faults;
    }

    std::unique_ptr<kw::SdlBackend> backend;
    std::set<std::string> found;  // the filled labels met, as file + path
};

TEST_F(TermLabelWidthTest, EveryTermLabelFitsItsBoxInEveryLanguage) {
    backend = kw::SdlBackend::Create({.headless = true});
    if (!backend) GTEST_SKIP() << "no offscreen SDL video here: the real fonts measure the labels";
    ASSERT_TRUE(kw::Localization::LoadDefault());
    ASSERT_GE(kw::Localization::Languages().size(), 4u);

    const fs::path assets = kw::Application::resourcesPath();
    std::vector<fs::path> files;
    for (const char* folder : {"System", "Scenes"})
        for (const auto& entry : fs::recursive_directory_iterator(assets / folder))
            if (entry.is_regular_file() && entry.path().extension() == ".json" &&
                !entry.path().string().ends_with(".mat.json"))
                files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files)
        for (const std::string& fault : Survey(file)) ADD_FAILURE() << fault;
    // A filled label that moved or was renamed would go unchecked.
    for (const auto& [file, label] : FilledLabels())
        EXPECT_TRUE(found.contains(file + label.first)) << file << " has no label " << label.first;
}

}  // namespace
}  // namespace kindwater
