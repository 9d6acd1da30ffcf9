/*
 * Holds one detached prototype tree and makes live copies of it. Load and FromText differ only in
 * where the text comes from; both let DocumentReader build the tree and keep the registry it was
 * read with, so that copying uses the same field bindings. The prototype is held through a Ref,
 * which is checked before each use here.
 */
#include "engine/data/Template.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/DocumentReader.h"
#include "engine/data/DocumentSource.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Registry.h"

namespace kw {

Template::Template(std::string path, GameObject* prototype, Registry& registry)
    : m_path(std::move(path)), m_prototype(prototype), m_registry(&registry) {}

// The template owns its prototype; copies already made are separate trees and stay.
Template::~Template() {
    if (GameObject* go = m_prototype.Get()) GameObject::DestroyImmediate(go);
}

std::unique_ptr<Template> Template::Load(const std::string& assetPath) { return Load(assetPath, Registry::Instance()); }

std::unique_ptr<Template> Template::Load(const std::string& assetPath, Registry& registry) {
    const std::string file = DocumentSource::DisplayName(assetPath);
    auto text = DocumentSource::Read(assetPath);
    if (!text) {
        Log::Error(file, ": no such template");
        return nullptr;
    }
    GameObject* root = DocumentReader::ReadObject(*text, file, registry);
    if (!root) return nullptr;
    // The constructor is private, which rules out make_unique.
    return std::unique_ptr<Template>(new Template(assetPath, root, registry));
}

std::unique_ptr<Template> Template::FromText(std::string_view json, const std::string& file) {
    return FromText(json, file, Registry::Instance());
}

std::unique_ptr<Template> Template::FromText(std::string_view json, const std::string& file, Registry& registry) {
    GameObject* root = DocumentReader::ReadObject(json, file, registry);
    if (!root) return nullptr;
    // The document name doubles as the template's path and so appears in its later messages.
    return std::unique_ptr<Template>(new Template(file, root, registry));
}

GameObject* Template::prototype() const { return m_prototype.Get(); }

GameObject* Template::Instantiate(Transform* parent) const {
    GameObject* proto = m_prototype.Get();
    if (!proto) {
        Log::Error("Template '", m_path, "': its prototype is gone (the engine was reset?)");
        return nullptr;
    }
    // Qualified because the member function of the same name hides the free one.
    return kw::Instantiate(proto, parent, *m_registry);
}

}  // namespace kw
