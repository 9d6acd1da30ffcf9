/*
 * Turns a scene document into live objects in two steps. Prepare reads the text, has
 * DocumentReader make the root objects and returns them behind an opaque pointer; Build later
 * casts that pointer back and activates the roots in list order. Until Build runs, the pointer
 * owns the objects, so dropping it destroys them.
 */
#include "engine/data/JsonSceneLoader.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/DocumentReader.h"
#include "engine/data/DocumentSource.h"
#include "engine/data/Registry.h"

namespace kw {

namespace {
// A scene read but not yet built; if it is dropped unbuilt its objects go with it.
struct PreparedScene {
    std::vector<Ref<GameObject>> roots;
    bool built = false;
    ~PreparedScene() {
        if (built) return;
        // A root may be gone or live by now, so each Ref is checked before its object is
        // destroyed.
        for (auto& r : roots)
            if (GameObject* go = r.Get(); go && !go->IsLive()) GameObject::DestroyImmediate(go);
    }
};
}  // namespace

JsonSceneLoader::JsonSceneLoader(Registry& registry) : m_registry(&registry) {}

void JsonSceneLoader::Install() { SceneManager::SetLoader(std::make_shared<JsonSceneLoader>(Registry::Instance())); }

std::shared_ptr<void> JsonSceneLoader::Prepare(const std::string& name) {
    const std::string path = "Scenes/" + name;
    const std::string file = DocumentSource::DisplayName(path);
    auto text = DocumentSource::Read(path);
    if (!text) {
        Log::Error(file, ": no such scene");
        return nullptr;
    }
    std::vector<GameObject*> roots;
    if (!DocumentReader::ReadObjectList(*text, file, *m_registry, roots)) return nullptr;
    auto prepared = std::make_shared<PreparedScene>();
    prepared->roots.assign(roots.begin(), roots.end());
    return prepared;
}

bool JsonSceneLoader::Build(const std::shared_ptr<void>& prepared, Scene& scene) {
    auto* p = static_cast<PreparedScene*>(prepared.get());
    if (!p || p->built) return false;
    // Set before activation: from here the destructor leaves the objects alone, and a second Build
    // of the same scene returns false.
    p->built = true;
    (void)scene;  // the scene manager makes the scene being built the active one
    for (auto& r : p->roots)
        if (GameObject* go = r.Get()) go->Activate(nullptr);
    return true;
}

}  // namespace kw
