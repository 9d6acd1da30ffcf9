/*
 * Rewrites a template or scene in one canonical text and checks that the rewrite builds the same
 * tree. Format parses the input, tests its shape and dumps the tree the reader builds from it.
 * Canonicaliser then drops values that change nothing and fixes the key order, and Printer lays
 * out the result. The printed text is loaded and dumped in turn, and a difference from the first
 * dump gives an error instead of text. The steps share one registry, which must outlive the
 * formatter because it is held by pointer.
 */
#include "app/tool/DocumentFormatter.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/DocumentReader.h"
#include "engine/data/ReadContext.h"
#include "engine/data/Registry.h"
#include "engine/data/WriteContext.h"

namespace kindwater::tool {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// The reader's object keys, in the order the formatter writes them.
constexpr std::string_view kObjectKeys[] = {"name", "active", "tag", "layer", "rect", "transform", "components", "children"};

bool IsObjectKey(std::string_view key) {
    return std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key) != std::end(kObjectKeys);
}

// Looks at key names alone; whether the values have the right types is left to the reader.
bool IsObjectLike(const json& j) {
    if (!j.is_object()) return false;
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!IsObjectKey(it.key())) return false;
    return true;
}

bool IsScalar(const ordered_json& v) { return !v.is_array() && !v.is_object(); }

// Writes on one line and keeps non-ASCII characters as they are. Invalid UTF-8 is replaced, where
// the default handler would throw.
std::string Dumped(const ordered_json& v) { return v.dump(-1, ' ', false, ordered_json::error_handler_t::replace); }

// A throwaway object that holds one component (or only its transform) while fields are tried.
class Probe {
public:
    Probe(const kw::TypeInfo* component, bool rect)
        : m_holder(kw::GameObject::CreateDetached("probe", rect ? kw::TransformKind::Rect : kw::TransformKind::Plain)) {
        // With no component type given, the handle is the holder's own transform, so rect also
        // decides which transform type is tried.
        m_handle = component ? m_holder->AddComponent(component->Create()) : m_holder->transform();
    }
    ~Probe() { kw::GameObject::DestroyImmediate(m_holder); }
    // Two copies would destroy the same holder twice.
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;
    void* handle() const { return static_cast<void*>(m_handle); }

private:
    kw::GameObject* m_holder;
    kw::Component* m_handle = nullptr;
};

// Output goes into ordered_json, which keeps insertion order, so the order of the statements below
// is the order of the keys in the file.
class Canonicaliser {
public:
    // The default tag and layer are read off a fresh object, so they follow the engine without
    // being repeated here.
    explicit Canonicaliser(kw::Registry& registry) : m_registry(registry) {
        kw::GameObject* fresh = kw::GameObject::CreateDetached("fresh");
        m_defaultTag = fresh->tag();
        m_defaultLayer = fresh->layer();
        kw::GameObject::DestroyImmediate(fresh);
    }

    // Expects an object the reader has accepted, since get<bool>() and at() throw on wrong types
    // and absent keys. The name is kept whenever present, as it is not compared with a default.
    ordered_json Object(const json& j, bool parentRect) {
        ordered_json o = ordered_json::object();
        if (auto it = j.find("name"); it != j.end()) o["name"] = *it;
        if (auto it = j.find("active"); it != j.end() && *it != json(true)) o["active"] = *it;
        if (auto it = j.find("tag"); it != j.end() && *it != json(m_defaultTag)) o["tag"] = *it;
        if (auto it = j.find("layer"); it != j.end() && *it != json(m_defaultLayer)) o["layer"] = *it;
        bool rect = parentRect;
        if (auto it = j.find("rect"); it != j.end()) rect = it->get<bool>();
        // A child without "rect" takes its parent's kind, so the key is written just where the
        // kind changes. Under a rect parent, "rect": true is dropped and "rect": false is kept.
        if (rect != parentRect) o["rect"] = rect;
        if (auto it = j.find("transform"); it != j.end()) {
            const kw::TypeInfo* info = m_registry.Find(rect ? "RectTransform" : "Transform");
            // The null component makes the probe try the fields on a transform. If the transform
            // type is not registered, the value is kept as written.
            ordered_json t = info ? Fields(info, *it, nullptr, rect) : ordered_json(*it);
            if (!t.empty()) o["transform"] = std::move(t);
        }
        if (auto it = j.find("components"); it != j.end() && !it->empty()) {
            ordered_json list = ordered_json::array();
            for (const json& c : *it) list.push_back(Component(c, rect));
            o["components"] = std::move(list);
        }
        if (auto it = j.find("children"); it != j.end() && !it->empty()) {
            ordered_json list = ordered_json::array();
            for (const json& child : *it) list.push_back(Object(child, rect));
            o["children"] = std::move(list);
        }
        return o;
    }

private:
    ordered_json Component(const json& c, bool rect) {
        ordered_json o = ordered_json::object();
        o["type"] = c.at("type");
        if (auto it = c.find("enabled"); it != c.end() && *it != json(true)) o["enabled"] = *it;
        const kw::TypeInfo* info = m_registry.Find(c.at("type").get<std::string>());
        // info is passed twice: as the type whose fields are tried and as the component to create
        // for trying them. It must not be null, as Fields uses it without a test.
        const ordered_json fields = Fields(info, c, info, rect);
        for (auto it = fields.begin(); it != fields.end(); ++it) o[it.key()] = *it;
        return o;
    }

    // The fields of obj that info knows, in registration order, without those that change
    // nothing: a field goes when a fresh object read without it ends up the same as one read
    // with every field. Comparing whole results (not one field against its default) keeps a
    // field whose setter undoes an earlier one, as anchoredPosition does to localPosition.
    ordered_json Fields(const kw::TypeInfo* info, const json& obj, const kw::TypeInfo* component, bool rect) {
        // Keys that info does not know are not collected, which is why Component copies "type" and
        // "enabled" itself.
        std::vector<const kw::BoundField*> present;
        for (const kw::BoundField& f : info->Fields())
            if (obj.contains(f.field->name())) present.push_back(&f);

        // keep marks the fields still in the output, and read leaves out the others; fixed marks
        // those that are not put to the test.
        std::vector<bool> keep(present.size(), true);
        std::vector<bool> fixed(present.size(), false);
        auto read = [&](bool recordFixed) -> std::optional<json> {
            // Each trial starts from a new probe, so values set by one trial cannot leak into the
            // next.
            Probe probe(component, rect);
            kw::ReadContext ctx(m_registry, "probe");
            for (size_t i = 0; i < present.size(); ++i) {
                if (!keep[i]) continue;
                // A rise in the number of pending references across Read shows that this field
                // holds a reference.
                const size_t refsBefore = ctx.pendingRefs();
                void* owner = present[i]->owner->Adjust(probe.handle());
                if (!present[i]->field->Read(owner, obj.at(present[i]->field->name()), ctx)) return std::nullopt;
                if (recordFixed) {
                    // A reference is only resolved inside its document, and a kind that cannot
                    // be written cannot be compared: both stay as written.
                    json ignored;
                    fixed[i] = ctx.pendingRefs() != refsBefore ||
                               !present[i]->field->Write(owner, ignored, kw::WriteContext{});
                }
            }
            return info->WriteFields(probe.handle(), kw::WriteContext{});
        };

        const std::optional<json> full = read(true);
        // If even the full set does not read, there is nothing to compare with, and the fields all
        // stay.
        if (full) {
            // Fields are tried one at a time, and one that was dropped stays out of later trials.
            // If "width" and "size" both set the width to 5, "width" goes first, and "size" must
            // then stay because the width would fall back to its default. Testing each against the
            // full set alone would lose both. With n fields this takes up to n + 1 reads.
            for (size_t i = 0; i < present.size(); ++i) {
                if (fixed[i]) continue;
                keep[i] = false;
                const std::optional<json> without = read(false);
                if (!without || *without != *full) keep[i] = true;
            }
        }
        ordered_json out = ordered_json::object();
        // Values are copied from the input and not from the probe, so they keep the form they were
        // written in.
        for (size_t i = 0; i < present.size(); ++i)
            if (keep[i]) out[present[i]->field->name()] = Nested(*present[i]->field, obj.at(present[i]->field->name()));
        return out;
    }

    // A plain value nested in a field (or a list of them) gets its fields in registration
    // order too; its values are kept as written.
    ordered_json Nested(const kw::FieldInfo& field, const json& value) {
        const kw::TypeInfo* info = m_registry.Find(field.elementType());
        // Values of unregistered types, such as numbers and strings, are returned unchanged, as
        // are those of component types.
        if (!info || info->IsComponent()) return value;
        return Ordered(info, value);
    }
    // Recurses through lists element by element, and through objects by way of Nested, so deeper
    // plain values are ordered as well. A key that info does not know is not copied.
    ordered_json Ordered(const kw::TypeInfo* info, const json& value) {
        if (value.is_array()) {
            ordered_json list = ordered_json::array();
            for (const json& v : value) list.push_back(Ordered(info, v));
            return list;
        }
        if (!value.is_object()) return value;
        ordered_json out = ordered_json::object();
        for (const kw::BoundField& f : info->Fields())
            if (auto it = value.find(f.field->name()); it != value.end()) out[f.field->name()] = Nested(*f.field, *it);
        return out;
    }

    kw::Registry& m_registry;
    std::string m_defaultTag;
    int m_defaultLayer = 0;
};

// Short arrays of plain values and small flat objects go on one line; everything else one
// entry per line, indented by two.
class Printer {
public:
    // Grows with each call and is not cleared, so a Printer serves for one document.
    std::string text;

    void Document(const ordered_json& doc) {
        if (doc.is_array()) {
            if (doc.empty()) {
                text += "[]";
            } else {
                text += "[\n";
                for (size_t i = 0; i < doc.size(); ++i) {
                    Indent(2);
                    Object(doc[i], 2);
                    text += i + 1 < doc.size() ? ",\n" : "\n";
                }
                text += "]";
            }
        } else {
            Object(doc, 0);
        }
        text += "\n";
    }

private:
    void Indent(size_t n) { text.append(n, ' '); }

    // A scene or template object: always one key per line.
    void Object(const ordered_json& o, size_t indent) {
        text += "{\n";
        size_t i = 0;
        for (auto it = o.begin(); it != o.end(); ++it, ++i) {
            Indent(indent + 2);
            text += Dumped(it.key()) + ": ";
            // These two lists are spread over lines however short they are. Children go through
            // Object and are spread as well, while a component goes through Value and may fit on
            // one line.
            const bool list = it.key() == "components" || it.key() == "children";
            if (list) {
                text += "[\n";
                for (size_t k = 0; k < it->size(); ++k) {
                    Indent(indent + 4);
                    if (it.key() == "children") Object((*it)[k], indent + 4);
                    else Value((*it)[k], indent + 4, indent + 4);
                    text += k + 1 < it->size() ? ",\n" : "\n";
                }
                Indent(indent + 2);
                text += "]";
            } else {
                // The last argument is the column where the value starts. For "name" at indent 0
                // that is 2 for the indent, 6 for the quoted key and 2 for ": ", which makes 10.
                Value(*it, indent + 2, indent + 2 + Dumped(it.key()).size() + 2);
            }
            text += i + 1 < o.size() ? ",\n" : "\n";
        }
        Indent(indent);
        text += "}";
    }

    // Gives nullopt for a shape that must be broken up: an array holding an array or object, or an
    // object holding an object, even an empty one. { "a": [1, 2], "b": 3 } passes, because an
    // array of plain values may sit inside an object. Width is judged by the caller.
    static std::optional<std::string> OneLine(const ordered_json& v) {
        if (IsScalar(v)) return Dumped(v);
        if (v.empty()) return std::string(v.is_array() ? "[]" : "{}");
        std::string s;
        if (v.is_array()) {
            s = "[";
            for (size_t i = 0; i < v.size(); ++i) {
                if (!IsScalar(v[i])) return std::nullopt;
                s += (i ? ", " : "") + Dumped(v[i]);
            }
            return s + "]";
        }
        s = "{ ";
        size_t i = 0;
        for (auto it = v.begin(); it != v.end(); ++it, ++i) {
            if (it->is_object()) return std::nullopt;
            auto inner = OneLine(*it);
            if (!inner) return std::nullopt;
            s += (i ? ", " : "") + Dumped(it.key()) + ": " + *inner;
        }
        return s + " }";
    }

    // indent is where the closing bracket goes if the value is broken up, and column is where its
    // first character goes. A plain value is written whole, whatever its length.
    void Value(const ordered_json& v, size_t indent, size_t column) {
        if (IsScalar(v)) {
            text += Dumped(v);
            return;
        }
        // Length is counted in bytes, and a comma that follows is not included. A 30-byte value at
        // column 10 needs a kLineWidth of at least 40.
        if (auto line = OneLine(v); line && column + line->size() <= DocumentFormatter::kLineWidth) {
            text += *line;
            return;
        }
        if (v.is_array()) {
            text += "[\n";
            for (size_t i = 0; i < v.size(); ++i) {
                Indent(indent + 2);
                // Each element gets its own chance to fit on one line, so a long list of small
                // objects prints one object per line.
                Value(v[i], indent + 2, indent + 2);
                text += i + 1 < v.size() ? ",\n" : "\n";
            }
            Indent(indent);
            text += "]";
            return;
        }
        text += "{\n";
        size_t i = 0;
        for (auto it = v.begin(); it != v.end(); ++it, ++i) {
            Indent(indent + 2);
            const std::string key = Dumped(it.key());
            text += key + ": ";
            Value(*it, indent + 2, indent + 2 + key.size() + 2);
            text += i + 1 < v.size() ? ",\n" : "\n";
        }
        Indent(indent);
        text += "}";
    }
};

std::optional<json> Parse(std::string_view text) {
    try {
        // The whole text has to be a single JSON value; anything left over after it throws as
        // well.
        return json::parse(text.begin(), text.end());
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

}  // namespace

DocumentFormatter::DocumentFormatter(kw::Registry& registry) : m_registry(&registry) {}

bool DocumentFormatter::IsDocument(const json& doc) {
    if (doc.is_array()) return std::all_of(doc.begin(), doc.end(), [](const json& root) { return IsObjectLike(root); });
    // A lone {} is refused, though an empty array is accepted, and so is an empty object inside an
    // array.
    return IsObjectLike(doc) && !doc.empty();
}

// Describes the tree the reader builds, defaults included, so that two texts can be compared by
// their effect and not their wording. Gives nullopt if the text does not parse or load.
std::optional<json> DocumentFormatter::Dump(std::string_view text, const std::string& file) const {
    const auto doc = Parse(text);
    if (!doc) return std::nullopt;
    std::vector<kw::GameObject*> roots;
    if (doc->is_array()) {
        if (!kw::DocumentReader::ReadObjectList(text, file, *m_registry, roots)) return std::nullopt;
    } else if (kw::GameObject* root = kw::DocumentReader::ReadObject(text, file, *m_registry)) {
        roots.push_back(root);
    } else {
        return std::nullopt;
    }

    // Index paths tell apart siblings of the same name, which name paths cannot.
    std::unordered_map<const kw::GameObject*, std::string> paths;
    // A lambda cannot name itself, so it is handed to itself as self; dump below does the same.
    auto number = [&paths](auto& self, const kw::GameObject* go, const std::string& path) -> void {
        paths.emplace(go, path);
        const auto& children = go->transform()->children();
        for (size_t i = 0; i < children.size(); ++i)
            self(self, children[i]->gameObject(), path + "/" + std::to_string(i));
    };
    // The whole forest is numbered before anything is dumped, since a reference may point to an
    // object further on. The second child of the first root gets "0/1".
    for (size_t i = 0; i < roots.size(); ++i) number(number, roots[i], std::to_string(i));
    const kw::WriteContext ctx([&paths](const kw::GameObject* target) {
        auto it = paths.find(target);
        return it == paths.end() ? std::string("<outside the document>") : it->second;
    });

    auto dump = [&](auto& self, const kw::GameObject* go) -> json {
        json o;
        o["name"] = go->name();
        o["active"] = go->activeSelf();
        o["tag"] = go->tag();
        o["layer"] = go->layer();
        o["rect"] = go->transform()->IsRect();
        // Goes through Component* before void*, as for the components below, because the address
        // may differ between a derived object and its base.
        const void* transform = static_cast<const void*>(static_cast<const kw::Component*>(go->transform()));
        // typeid on the dereferenced pointer gives the dynamic type, so the fields of the actual
        // transform type are written.
        if (const kw::TypeInfo* info = m_registry->Find(typeid(*go->transform())))
            o["transform"] = info->WriteFields(transform, ctx);
        json components = json::array();
        for (const auto& owned : go->components()) {
            const kw::Component* c = owned.get();
            // The transform is in the component list too, but has been written above.
            if (c == go->transform()) continue;
            const kw::TypeInfo* info = m_registry->Find(typeid(*c));
            json entry;
            entry["type"] = info ? info->name() : std::string("<unregistered>");
            entry["enabled"] = c->enabled();
            if (info) entry["fields"] = info->WriteFields(static_cast<const void*>(c), ctx);
            components.push_back(std::move(entry));
        }
        o["components"] = std::move(components);
        json children = json::array();
        for (const kw::Transform* child : go->transform()->children()) children.push_back(self(self, child->gameObject()));
        o["children"] = std::move(children);
        return o;
    };
    json out = json::array();
    for (kw::GameObject* root : roots) out.push_back(dump(dump, root));
    // The trees have to live until the last dump is done, as paths and ctx look objects up by
    // address.
    for (kw::GameObject* root : roots) kw::GameObject::DestroyImmediate(root);
    return out;
}

DocumentFormatter::Result DocumentFormatter::Format(std::string_view text, const std::string& file) const {
    Result result;
    const auto doc = Parse(text);
    if (!doc) {
        result.error = file + ": not valid JSON";
        return result;
    }
    if (!IsDocument(*doc)) {
        result.error = file + ": not a template (one object) or a scene (an array of objects)";
        return result;
    }
    // Must come before the Canonicaliser, which takes the value types of a loaded document for
    // granted.
    const auto before = Dump(text, file);
    if (!before) {
        result.error = file + ": does not load (the error above says where); fix it first";
        return result;
    }

    Canonicaliser canon(*m_registry);
    ordered_json out;
    if (doc->is_array()) {
        out = ordered_json::array();
        // Roots have no parent to take a kind from, so they start from a plain transform.
        for (const json& root : *doc) out.push_back(canon.Object(root, false));
    } else {
        out = canon.Object(*doc, false);
    }
    Printer printer;
    printer.Document(out);

    // Never write a form that builds something else: say so and leave the file alone.
    const auto after = Dump(printer.text, file);
    // Both dumps come from the same code and registry, so a difference can be put down to the
    // text.
    if (!after || *after != *before) {
        result.error = file + ": its canonical form would build a different tree, so it is left as it is";
        return result;
    }
    result.ok = true;
    result.text = std::move(printer.text);
    return result;
}

}  // namespace kindwater::tool
