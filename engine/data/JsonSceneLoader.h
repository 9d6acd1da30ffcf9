#pragma once
#include <memory>
#include <string>

#include "engine/core/SceneManager.h"

namespace kw {

class Registry;

// Loads scenes from the documents "Scenes/<name>" (see DocumentReader for the format).
// Prepare reads the document and builds the objects detached; Build makes them live.
class JsonSceneLoader final : public SceneLoader {
public:
    explicit JsonSceneLoader(Registry& registry);
    // Makes a loader on the global registry the scene manager's.
    static void Install();

    std::shared_ptr<void> Prepare(const std::string& name) override;
    bool Build(const std::shared_ptr<void>& prepared, Scene& scene) override;

private:
    Registry* m_registry;
};

}  // namespace kw
