#pragma once
// A panel's show/hide animation, driven by named boolean parameters: the panel is shown while
// the parameter named by `parameter` is true ("Open" by default) and hidden while it is false,
// moving between the two over `duration` seconds with an ease in and out. Hidden means scaled
// down to `hiddenScale` (motion Scale) or moved by `hiddenOffset` from where it was authored
// (motion Slide). It works on the UiRect of its own object and runs on real time, so panels
// still open and close while the game is paused. The object stays active either way; a panel
// scaled to nothing or slid off screen takes no presses.
#include <map>
#include <string>
#include <string_view>

#include "engine/core/reflection.hpp"

namespace tb {

class UiRect;

enum class PanelMotion { Scale, Slide };

class UiAnimator : public ComponentOf<UiAnimator> {
public:
    std::string parameter = "Open";
    bool shownAtStart = false;  // the parameter's first value; the panel starts there, no tween
    float duration = 0.25f;     // seconds for a whole show or hide; 0 jumps
    PanelMotion motion = PanelMotion::Scale;
    Vec2 hiddenScale{0.0f, 0.0f};
    Vec2 hiddenOffset{0.0f, -1080.0f};  // canvas units

    static void describe(ClassBuilder<UiAnimator>& b);

    void setBool(std::string_view name, bool value);
    // False for a parameter never set (the shown one reads shownAtStart until it is).
    bool getBool(std::string_view name) const;
    // 0 hidden .. 1 shown, before easing.
    float progress() const { return progress_; }

    void Awake() override;
    void frameTick(float dt) override;

private:
    void apply();

    std::map<std::string, bool, std::less<>> bools_;
    float progress_ = 0.0f;
    Vec2 shownScale_{1.0f};
    Vec2 shownPosition_{0.0f};
    bool placed_ = false;  // the authored placement has been taken
};

}  // namespace tb
