/*
 * Registers a painter that first passes the size being drawn to the UiSystem, then builds the
 * overlay and moves its items onto the end of the frame's list.
 */
#include "engine/ui/ui_painter.hpp"

#include "engine/render/render_system.hpp"
#include "engine/ui/ui_overlay.hpp"
#include "engine/ui/ui_system.hpp"

namespace tb {

void addUiPainter(RenderSystem& render, Scene& scene) {
    // Captured by reference, since the painter runs on both for each frame after this call has
    // returned.
    render.addPainter([&render, &scene](RenderFrame& frame, PixelSize window) {
        if (UiSystem* ui = scene.system<UiSystem>()) ui->setWindowSize(window);
        std::vector<OverlayItem> items = buildUiOverlay(
            scene, window, [&render](const Sprite& s) { return render.texture(s.image()); });
        frame.overlay.insert(frame.overlay.end(), std::make_move_iterator(items.begin()),
                             std::make_move_iterator(items.end()));
    });
}

}  // namespace tb
