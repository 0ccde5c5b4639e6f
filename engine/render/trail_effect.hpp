#pragma once
// A fading ribbon behind a moving object (a shell's or a bomb's smoke and tracer): where the
// object has been over the last `lifetime` seconds, from `startWidth` and `startColor` at the
// object to `endWidth` and `endColor` at the oldest point. It starts afresh each time the
// object is activated and draws nothing until the object has moved.
#include <deque>

#include "engine/core/reflection.hpp"
#include "engine/render/render_system.hpp"

namespace tb {

class TrailEffect : public ComponentOf<TrailEffect>, public RenderContributor {
public:
    float lifetime = 0.4f;  // seconds a point of the trail stays
    float startWidth = 0.2f;
    float endWidth = 0.6f;
    Color startColor{1, 0.9f, 0.6f, 1};
    Color endColor{0.5f, 0.5f, 0.5f, 0};

    static void describe(ClassBuilder<TrailEffect>& b);

    std::size_t pointCount() const { return points_.size(); }

    void OnEnable() override;
    void frameTick(float dt) override;
    void contribute(RenderSystem& system) override;

private:
    struct Point {
        Vec3 position;
        float age;
    };
    std::deque<Point> points_;  // newest first
};

}  // namespace tb
