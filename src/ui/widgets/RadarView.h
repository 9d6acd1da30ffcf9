#pragma once
#include <vector>

#include "engine/ui/MeshGraphic.h"

namespace kindwater {

// A radar chart: one axis per value (1 reaches the rect's edge), filled from the centre or, without
// isFill, as a band from fillPercent of the way out; with useStateLine, a spoke per axis.
class RadarView : public kw::MeshGraphic {
public:
    bool isFill = true;
    float fillPercent = 0.8f;
    std::vector<float> values;
    float angleOffset = 0;
    bool useStateLine = true;
    kw::Color lineColor = kw::Color::White();
    float lineWidth = 0.5f;
    float lineLength = 0.8f;

    // Where axis k points at value 1, in rect space about the rect's centre.
    kw::Vec2 AxisPoint(int k) const;

protected:
    void OnPopulateMesh(kw::VertexHelper& vh) const override;

private:
    void AddLine(kw::VertexHelper& vh, kw::Vec2 start, kw::Vec2 end) const;
};

}  // namespace kindwater
