#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace kw {

void Scene::AddRoot(GameObject* go, int index) {
    go->m_scene = this;
    if (index < 0 || index >= static_cast<int>(m_roots.size())) m_roots.push_back(go);
    else m_roots.insert(m_roots.begin() + index, go);
}

void Scene::RemoveRoot(GameObject* go) {
    // Searched from the back: unloading destroys the roots last first, which keeps it linear.
    auto it = std::find(m_roots.rbegin(), m_roots.rend(), go);
    if (it != m_roots.rend()) m_roots.erase(std::next(it).base());
    if (go->m_scene == this) go->m_scene = nullptr;
}

int Scene::IndexOf(const GameObject* go) const {
    auto it = std::find(m_roots.begin(), m_roots.end(), go);
    return it == m_roots.end() ? -1 : static_cast<int>(it - m_roots.begin());
}

}  // namespace kw
