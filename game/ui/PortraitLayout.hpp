#pragma once
// Gives a UI rect a second placement for an upright window. The garage is laid out for a
// landscape phone; held upright the side cards would cover each other, so the rects that must
// move carry this and take the placement authored here while the window is taller than wide,
// and their own authored placement otherwise.
#include "engine/core/reflection.hpp"
#include "engine/ui/ui_geometry.hpp"

namespace game {

class PortraitLayout : public tb::ComponentOf<PortraitLayout> {
public:
    tb::Vec2 anchorMin{0.5f, 0.5f};
    tb::Vec2 anchorMax{0.5f, 0.5f};
    tb::Vec2 pivot{0.5f, 0.5f};
    tb::Vec2 anchoredPosition{0.0f, 0.0f};
    tb::Vec2 sizeDelta{100.0f, 100.0f};

    static void describe(tb::ClassBuilder<PortraitLayout>& b);

    void Awake() override;
    // Before the frame is drawn, so a turned phone is laid out in the same frame.
    void lateTick(float dt) override;

    bool portraitApplied() const { return portrait_; }

private:
    tb::UiRectLayout landscape_;
    bool taken_ = false;
    bool portrait_ = false;
};

}  // namespace game
