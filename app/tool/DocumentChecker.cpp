/*
 * Lists the JSON documents of an assets folder and puts each through a chain of gates: readable,
 * valid JSON, not too deep, accepted by the game's reader. The first gate that fails yields one
 * problem and ends the work on that document. A document that passes is walked again as raw JSON
 * beside the registered type info, to look up the assets and terms its fields name. The lookups
 * share two members across documents: a cache of sprite names by atlas, and the set of absent top
 * folders, which become notes after the last document.
 */
#include "app/tool/DocumentChecker.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <typeindex>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/tool/JsonDepth.h"
#include "engine/assets/AnimatorController.h"
#include "engine/assets/AssetFormats.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/Font.h"
#include "engine/assets/Material.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogSink.h"
#include "engine/data/AssetRef.h"
#include "engine/data/DocumentReader.h"
#include "engine/data/Registry.h"
#include "engine/data/TypeInfo.h"
#include "engine/ui/AssetSlot.h"
#include "src/GameTypes.h"

namespace kindwater::tool {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives nullopt,
// which a caller can tell from the empty string of an empty file.
std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The field types that name an asset, and what kind of asset each wants.
const char* AssetKind(const std::type_info& type) {
    // A type that is not listed gets nullptr, and CheckFile then treats the field as text or as a
    // nested value. A new asset reference type has to be added here before its references are
    // looked up.
    static const std::pair<std::type_index, const char*> kinds[] = {
        {typeid(kw::AssetRef<kw::Sprite>), "sprite"},
        {typeid(kw::AssetSlot<kw::Sprite>), "sprite"},
        {typeid(kw::AssetRef<kw::Font>), "font"},
        {typeid(kw::AssetRef<kw::AudioClip>), "audio clip"},
        {typeid(kw::AssetSlot<kw::Material>), "material"},
        {typeid(kw::AssetRef<kw::AnimatorController>), "animator controller"},
    };
    for (const auto& [index, kind] : kinds)
        if (index == std::type_index(type)) return kind;
    return nullptr;
}

// Escapes one key for a JSON pointer: "a/b~c" becomes "a~1b~0c". Working character by character
// keeps the '~' of a fresh "~1" from being escaped again.
std::string Escaped(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

// Text that is written as a term: dotted words, the first capitalised ("Main.Bag").
bool LooksLikeTerm(const std::string& text) {
    static const std::regex term("[A-Z][A-Za-z0-9_]*(\\.[A-Za-z0-9_]+)+");
    // The size test comes first because std::regex_match can recurse with the length of the text
    // in some libraries. "Main" fails for want of a dot, and "Main. Bag" because of the space.
    return text.size() < 200 && std::regex_match(text, term);
}

// The folders that hold templates and scenes; Settings/ holds plain documents of its own.
bool IsDocumentFolder(const std::string& relative) { return relative.rfind("Settings/", 0) != 0; }

}  // namespace

DocumentChecker::DocumentChecker(std::string assetsDir, std::function<bool(const std::string&)> hasTerm)
    : m_assets(std::move(assetsDir)), m_hasTerm(std::move(hasTerm)) {}

void DocumentChecker::Run(std::vector<ContentProblem>& problems, std::vector<std::string>& notes) {
    std::error_code error;
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(m_assets, fs::directory_options::follow_directory_symlink, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file()) continue;
        // The generic form uses '/' on every platform, which the "Settings/" and "Scenes/" prefix
        // tests depend on.
        const std::string relative = it->path().lexically_relative(m_assets).generic_string();
        if (kw::AssetFormats::KindOf(relative) == kw::AssetFormats::Kind::Template && IsDocumentFolder(relative))
            files.push_back(relative);
    }
    // Directory iteration has no fixed order; sorting makes the report come out the same from run
    // to run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) CheckFile(file, problems);
    // Has to follow the loop over the files, since MissingAsset fills the set as they are checked.
    // Being a set, it gives one note per folder however many references point there.
    for (const auto& folder : m_unbuilt)
        notes.push_back(folder + "/ is not built in this tree: the templates' references into it are not checked");
}

void DocumentChecker::CheckFile(const std::string& relative, std::vector<ContentProblem>& problems) {
    auto problem = [&](std::string pointer, std::string message) {
        problems.push_back({relative, 0, std::move(pointer), std::move(message)});
    };
    const auto text = ReadFile(fs::path(m_assets) / relative);
    if (!text) return problem("", "cannot be read");
    // The last argument turns exceptions off, so bad input comes back as a discarded value.
    const json doc = json::parse(*text, nullptr, false);
    if (doc.is_discarded()) return problem("", "is not valid JSON");
    if (auto deep = TooDeepAt(doc, kMaxDepth)) {
        return problem(*deep, "nested deeper than " + std::to_string(kMaxDepth) + " levels");
    }

    // The game's own reader, with its own messages ("<file>: <pointer>: <what>").
    kw::Registry registry;
    // The walk further down uses this registry too, finding component types by name and nested
    // value types by type_info.
    RegisterAllTypes(registry);
    auto capture = std::make_shared<kw::CaptureSink>();
    kw::Log::AddSink(capture);
    // A file under Scenes/ goes to the list reader whatever its top value is; elsewhere an array
    // at the top decides it.
    const bool scene = relative.rfind("Scenes/", 0) == 0 || doc.is_array();
    bool read = false;
    if (scene) {
        std::vector<kw::GameObject*> roots;
        read = kw::DocumentReader::ReadObjectList(*text, relative, registry, roots);
        // The tree is built just to learn whether it loads, so it is destroyed at once; the later
        // checks work on the JSON.
        for (auto* root : roots) kw::GameObject::DestroyImmediate(root);
    } else if (kw::GameObject* root = kw::DocumentReader::ReadObject(*text, relative, registry)) {
        read = true;
        kw::GameObject::DestroyImmediate(root);
    }
    kw::Log::RemoveSink(capture);
    if (!read) {
        std::string why = "the game cannot read it";
        // There is no break, so the last error logged is the one reported; the general message
        // stays if none was.
        for (const auto& entry : capture->entries())
            if (entry.level == kw::LogLevel::Error) why = entry.message;
        // The reader's message starts with the file and holds the pointer.
        const std::string prefix = relative + ": ";
        if (why.rfind(prefix, 0) == 0) why = why.substr(prefix.size());
        std::string pointer;
        if (!why.empty() && why[0] == '/') {
            // "/components/0/size: wrong type" splits into that pointer and "wrong type". Without
            // a ": " the whole message serves as both.
            const auto colon = why.find(": ");
            pointer = why.substr(0, colon);
            why = colon == std::string::npos ? why : why.substr(colon + 2);
        }
        return problem(pointer, why);
    }

    // What the reader leaves to the moment of use: assets and terms. The walk follows the
    // document's shape, which the reader has just accepted (objects, components, fields).
    struct Visit {
        // Points into doc, which must stay unchanged while visits are waiting.
        const json* object;
        std::string pointer;
    };
    std::vector<Visit> objects;
    if (doc.is_array()) {
        for (std::size_t i = 0; i < doc.size(); ++i) objects.push_back({&doc[i], "/" + std::to_string(i)});
    } else {
        objects.push_back({&doc, ""});
    }
    // One field value, against its declared type (plain value types are walked into).
    std::function<void(const kw::TypeInfo&, const json&, const std::string&, int)> fields;
    // value and fields call each other, so fields is declared empty above and gets its body below;
    // value reaches it by reference.
    auto value = [&](const kw::BoundField& field, const json& v, const std::string& pointer, int depth) {
        const std::type_info& type = field.field->elementType();
        if (const char* kind = AssetKind(type)) {
            // An empty reference counts as no asset chosen and is passed over.
            if (v.is_string() && !v.get_ref<const std::string&>().empty()) {
                if (auto why = MissingAsset(v.get<std::string>(), kind); !why.empty()) problem(pointer, why);
            }
        } else if (type == typeid(std::string) && field.field->name() == "font" && v.is_string() &&
                   v.get_ref<const std::string&>().find('/') != std::string::npos) {
            // A font field holds an asset path or a family name; a path must name a font.
            if (auto why = MissingAsset(v.get<std::string>(), "font"); !why.empty()) problem(pointer, why);
        } else if (type == typeid(std::string) && m_hasTerm && field.field->name() == "text" && v.is_string()) {
            const std::string& shown = v.get_ref<const std::string&>();
            // Ordinary text is let through: "Main.Bag" is looked up, "Hello there" is not.
            if (LooksLikeTerm(shown) && !m_hasTerm(shown))
                problem(pointer, "the term '" + shown + "' is not in Localization/Terms.tsv");
        } else if (const kw::TypeInfo* plain = registry.Find(type); plain && !plain->IsComponent() && v.is_object()) {
            fields(*plain, v, pointer, depth + 1);
        }
    };
    fields = [&](const kw::TypeInfo& info, const json& object, const std::string& pointer, int depth) {
        if (depth > kMaxDepth) return;
        for (auto it = object.begin(); it != object.end(); ++it) {
            const kw::BoundField* field = info.FindField(it.key());
            // A key that matches no registered field is skipped without a problem, as the reader
            // has already accepted the document.
            if (!field) continue;
            const std::string at = pointer + "/" + Escaped(it.key());
            // A list field's JSON is an array of its elements; other arrays (vectors, colours)
            // hold numbers, which name nothing.
            if (it->is_array()) {
                // Each element is held against the field's element type, with its index in the
                // pointer: the third entry of a field "icons" ends in "/icons/2".
                for (std::size_t k = 0; k < it->size(); ++k) value(*field, (*it)[k], at + "/" + std::to_string(k), depth);
            } else {
                value(*field, *it, at, depth);
            }
        }
    };
    // A stack of visits takes the place of recursion over children. It is popped from the back, so
    // the last root or child is checked first and problems within a file do not follow document
    // order.
    while (!objects.empty()) {
        Visit at = std::move(objects.back());
        objects.pop_back();
        if (auto comps = at.object->find("components"); comps != at.object->end() && comps->is_array()) {
            for (std::size_t i = 0; i < comps->size(); ++i) {
                const json& component = (*comps)[i];
                // get<std::string>() throws on a value that is not a string, so this line relies
                // on the reader having accepted the component.
                const kw::TypeInfo* info =
                    component.contains("type") ? registry.Find(component["type"].get<std::string>()) : nullptr;
                if (info) fields(*info, component, at.pointer + "/components/" + std::to_string(i), 0);
            }
        }
        if (auto children = at.object->find("children"); children != at.object->end() && children->is_array()) {
            for (std::size_t i = 0; i < children->size(); ++i)
                objects.push_back({&(*children)[i], at.pointer + "/children/" + std::to_string(i)});
        }
    }
}

// Goes from the path to the file, to its kind and then to the sprite inside it, and returns at the
// first mismatch. A reference written "Atlases/Ui:Coin" has the path "Atlases/Ui" and the
// sub-asset "Coin".
std::string DocumentChecker::MissingAsset(const std::string& reference, const std::string& kind) {
    auto [path, sub] = kw::AssetFormats::SplitSubAsset(reference);
    const auto file = kw::AssetFormats::FindFile(m_assets, path);
    // When no file is found and the first path segment is not a folder either, the reference
    // counts as unchecked, not as wrong. "Audio/click" notes "Audio" and returns empty, which
    // callers take as no problem.
    if (const std::string top = path.substr(0, path.find('/')); !file && !fs::is_directory(fs::path(m_assets) / top)) {
        m_unbuilt.insert(top);
        return {};
    }
    if (!file) return "the " + kind + " '" + reference + "' names no asset: nothing at " + path;
    const auto found = kw::AssetFormats::KindOf(*file);
    using Kind = kw::AssetFormats::Kind;
    // A kind with no case here fits nothing and is always reported, so a kind added to AssetKind
    // needs its case here as well.
    const bool fits = (kind == "sprite" && (found == Kind::Atlas || found == Kind::Texture)) ||
                      (kind == "font" && (found == Kind::FontFile || found == Kind::FontRef)) ||
                      (kind == "audio clip" && found == Kind::Audio) || (kind == "material" && found == Kind::Material) ||
                      (kind == "animator controller" && found == Kind::Controller);
    if (!fits) return "the " + kind + " '" + reference + "' names " + *file + ", which is not a " + kind;
    if (kind != "sprite") return {};
    const std::string sprite = sub.empty() ? kw::AssetFormats::StemOf(fs::path(*file).filename().string()) : sub;
    if (found == Kind::Texture) {
        // A plain picture has one sprite, named by the stem of its file name; a reference may give
        // that name or leave it out.
        if (!sub.empty() && sub != kw::AssetFormats::StemOf(fs::path(*file).filename().string()))
            return "the picture " + *file + " holds no sprite '" + sub + "'";
        return {};
    }
    const auto* names = SpritesOf(*file);
    // Null means the atlas could not be used. An atlas with an empty sprite list gives an empty
    // set instead, and is reported below as lacking the sprite.
    if (!names) return "the atlas " + *file + " cannot be read";
    if (sub.empty()) return "the sprite '" + reference + "' names an atlas but no sprite in it (atlas:sprite)";
    if (!names->contains(sub)) return "the atlas " + *file + " has no sprite '" + sub + "'";
    return {};
}

// Failures are cached too: an atlas that cannot be read or has no "sprites" array is stored as
// null, so later references do not parse it again. The returned pointer stays valid as long as the
// checker, since entries are not removed or replaced.
const std::set<std::string>* DocumentChecker::SpritesOf(const std::string& atlasFile) {
    if (auto it = m_sprites.find(atlasFile); it != m_sprites.end()) return it->second.get();
    std::unique_ptr<std::set<std::string>> names;
    if (auto text = ReadFile(fs::path(m_assets) / atlasFile)) {
        const json doc = json::parse(*text, nullptr, false);
        if (doc.is_object() && doc.contains("sprites") && doc["sprites"].is_array()) {
            names = std::make_unique<std::set<std::string>>();
            // Entries without a string "name" are left out and do not spoil the rest of the atlas.
            for (const auto& sprite : doc["sprites"])
                if (sprite.is_object() && sprite.contains("name") && sprite["name"].is_string())
                    names->insert(sprite["name"].get<std::string>());
        }
    }
    return m_sprites.emplace(atlasFile, std::move(names)).first->second.get();
}

}  // namespace kindwater::tool
