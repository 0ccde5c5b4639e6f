#pragma once
// A line through a list of points, drawn as a ribbon of the given width that faces the camera
// (the shell and bomb arcs). Points are world positions unless useWorldSpace is off, when they
// are local to the object.
#include <vector>

#include "engine/core/reflection.hpp"
#include "engine/render/render_system.hpp"

namespace tb {

class LineRenderer : public ComponentOf<LineRenderer>, public RenderContributor {
public:
    std::vector<Vec3> positions;
    float width = 0.1f;
    Color color{1, 1, 1, 1};
    bool useWorldSpace = true;

    static void describe(ClassBuilder<LineRenderer>& b);

    int positionCount() const { return static_cast<int>(positions.size()); }
    void setPositions(std::vector<Vec3> points) { positions = std::move(points); }

    void contribute(RenderSystem& system) override;
};

}  // namespace tb
