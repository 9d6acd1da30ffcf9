#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace kw {

// Progress of a background scene load. Polled by routines: progress climbs to 0.9 while the
// scene is read and built, then to 1 with isDone once it has replaced the current scene.
// Named apart from the asset loads' AsyncOperation: one name for two classes broke both.
class SceneLoadOperation {
public:
    float progress() const { return m_progress; }
    bool isDone() const { return m_done; }

private:
    friend class SceneManager;
    float m_progress = 0;
    bool m_done = false;
};

// Builds a scene's objects from its document. The data layer installs one that reads
// "Scenes/<name>" from the assets; false means the scene does not exist or is malformed.
// Loading is split in two steps so that a background load spans frames: Prepare reads and
// parses (it may be called a frame before Build), Build makes the objects into the scene.
class SceneLoader {
public:
    virtual ~SceneLoader() = default;
    virtual std::shared_ptr<void> Prepare(const std::string& name) = 0;
    virtual bool Build(const std::shared_ptr<void>& prepared, Scene& scene) = 0;
};

class SceneManager {
public:
    static void SetLoader(std::shared_ptr<SceneLoader> loader);
    // Replaces every loaded scene (except the objects marked to survive) at once.
    static bool LoadScene(const std::string& name);
    // The same across frames; the replacement happens during a later tick.
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);

    static Scene* GetActiveScene();
    static Scene* DontDestroyOnLoadScene();
    // Every loaded scene: the active one and the scene of the objects that survive loads.
    static std::vector<Scene*> LoadedScenes();
    // An empty active scene, made when nothing has been loaded yet.
    static Scene* EnsureActiveScene();

    // Called by the engine once per tick to advance background loads.
    static void StepAsync();
    // Destroys every scene and object (tests).
    static void UnloadAll();

    static std::function<void(Scene*)>& OnSceneLoaded();
};

}  // namespace kw
