#pragma once
// Puts the scene's UI into every frame the render system draws, after what the scene's render
// components added, with the sprites' textures from the render system. The scene's UiSystem,
// when it has one, is kept at the size drawn, so presses are tested against what is on screen.
namespace tb {

class RenderSystem;
class Scene;

// Both must outlive the render system's painters (the scene owns both systems).
void addUiPainter(RenderSystem& render, Scene& scene);

}  // namespace tb
