#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace kw {

// One corner of a UI mesh, in the graphic's rect space.
struct UIVertex {
    Vec2 position;
    Color color = Color::White();
    Vec2 uv0;
};

// The mesh a MeshGraphic builds: vertices and triangles over them.
class VertexHelper {
public:
    void Clear() {
        m_vertices.clear();
        m_indices.clear();
    }
    int currentVertCount() const { return static_cast<int>(m_vertices.size()); }
    int currentIndexCount() const { return static_cast<int>(m_indices.size()); }
    void AddVert(const UIVertex& v) { m_vertices.push_back(v); }
    void AddTriangle(int a, int b, int c) {
        m_indices.push_back(a);
        m_indices.push_back(b);
        m_indices.push_back(c);
    }
    // Four corners in order around the quad: triangles (0 1 2) and (2 3 0).
    void AddUIVertexQuad(const UIVertex (&quad)[4]) {
        const int first = currentVertCount();
        for (const UIVertex& v : quad) AddVert(v);
        AddTriangle(first, first + 1, first + 2);
        AddTriangle(first + 2, first + 3, first);
    }
    const std::vector<UIVertex>& vertices() const { return m_vertices; }
    const std::vector<int>& indices() const { return m_indices; }

private:
    std::vector<UIVertex> m_vertices;
    std::vector<int> m_indices;
};

}  // namespace kw
