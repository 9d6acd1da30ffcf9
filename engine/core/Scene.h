/*
 * Holds a scene's name and its ordered root objects as plain pointers that it does not delete.
 * Roots enter and leave through AddRoot and RemoveRoot, which also maintain the object's link back
 * to its scene.
 */
#pragma once
#include <string>
#include <vector>

namespace kw {

class GameObject;

// A loaded scene: a name and its root objects, in order.
class Scene {
public:
    explicit Scene(std::string name) : m_name(std::move(name)) {}
    const std::string& name() const { return m_name; }
    const std::vector<GameObject*>& roots() const { return m_roots; }
    int rootCount() const { return static_cast<int>(m_roots.size()); }
    bool isLoaded() const { return m_loaded; }

private:
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    void AddRoot(GameObject* go, int index = -1);
    void RemoveRoot(GameObject* go);
    int IndexOf(const GameObject* go) const;

    std::string m_name;
    std::vector<GameObject*> m_roots;
    bool m_loaded = true;
};

}  // namespace kw
