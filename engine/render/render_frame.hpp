#pragma once
// Everything one frame shows, as plain values. The scene-side components fill it in; a renderer
// draws it. World space is the engine's own (X right, Y up, Z forward, left-handed).
#include <string>
#include <variant>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/render_types.hpp"

namespace tb {

struct CameraView {
    Vec3 position{0.0f};
    Quat rotation = glm::identity<Quat>();  // looks along rotation * +Z
    float verticalFovDegrees = 60.0f;
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
};

struct DirectionalLight {
    Vec3 direction{0.3f, -1.0f, 0.5f};  // the way the light travels
    Color color{1, 1, 1, 1};
    float intensity = 1.0f;
    bool shadows = true;
    float shadowStrength = 1.0f;   // 0 keeps shadowed ground as lit as the rest
    float shadowDistance = 80.0f;  // from the camera; nothing further casts or receives
};

struct Fog {
    bool enabled = false;
    Color color{0.7f, 0.75f, 0.8f, 1};
    float start = 50.0f;
    float end = 300.0f;
};

struct SkyGradient {
    Color top{0.25f, 0.45f, 0.8f, 1};
    Color horizon{0.75f, 0.85f, 0.95f, 1};
};

// Per-object surface. Texture coordinates are scaled, then offset, as the belts scroll.
struct Material {
    Color baseColor{1, 1, 1, 1};
    TextureHandle mainTexture;  // none: the base colour alone
    Vec2 mainTextureOffset{0.0f};
    Vec2 mainTextureScale{1.0f};
    bool unlit = false;
    bool transparent =
        false;  // blended, drawn back to front after the solid scene, casts no shadow
    bool doubleSided = false;
    // Metres from the camera by which the texture's detail has faded into its average colour
    // (the ground's grain, which would only shimmer far off); 0 keeps it at every distance.
    float detailDistance = 0.0f;
    friend bool operator==(const Material&, const Material&) = default;
};

struct MeshDraw {
    MeshHandle mesh;
    Material material;
    Mat4 model{1.0f};
    bool castShadows = true;
};

// A ribbon through world points, turned to face the camera (shell and bomb arcs, trails).
struct LineStrip {
    std::vector<Vec3> points;
    float width = 0.1f;  // world units
    Color color{1, 1, 1, 1};
    // Per point, overriding width and colour where given (a trail that widens and fades).
    std::vector<float> widths{};
    std::vector<Color> colors{};
};

// A box that projects its texture downwards (along its own -Y) onto whatever lies inside it.
// Texture u follows the box's X and v its Z.
struct Decal {
    Vec3 position{0.0f};
    Quat rotation = glm::identity<Quat>();
    Vec3 size{1.0f};
    TextureHandle texture;  // none: a soft round spot
    Color color{1, 1, 1, 1};
};

// Camera-facing sprites. Particles blend over the scene; flashes add light to it.
struct Particle {
    Vec3 position{0.0f};
    float size = 1.0f;
    float rotationDegrees = 0.0f;
    Color color{1, 1, 1, 1};
    TextureHandle texture;  // none: a soft round puff
};

struct Flash {
    Vec3 position{0.0f};
    float size = 1.0f;
    Color color{1, 0.8f, 0.4f, 1};
};

// Overlay (UI) items, in window pixels, drawn in list order over the 3D scene.
struct UvRect {
    Vec2 min{0.0f};  // (0, 0) is the image's top-left pixel
    Vec2 max{1.0f};
};

struct OverlayQuad {
    PixelRect rect;
    Color color{1, 1, 1, 1};
    TextureHandle texture;  // none: a plain coloured rectangle
    UvRect uv;
    PixelRect clip;  // nothing outside it is drawn; an empty clip means the whole window
};

enum class FontFace { Regular, Bold };
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct OverlayText {
    std::string text;    // UTF-8; '\n' starts a new line
    PixelRect box;       // the text is aligned inside it; it does not wrap
    float size = 32.0f;  // font size in pixels, ascender to descender
    Color color{1, 1, 1, 1};
    FontFace face = FontFace::Regular;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    // Drawn smaller, never larger, where it would not fit the box at its size.
    bool shrinkToFit = false;
    PixelRect clip;
};

using OverlayItem = std::variant<OverlayQuad, OverlayText>;

struct RenderFrame {
    CameraView camera;
    DirectionalLight light;
    Color ambient{0.35f, 0.35f, 0.4f, 1};
    Fog fog;
    SkyGradient sky;

    std::vector<MeshDraw> meshes;
    std::vector<LineStrip> lines;
    std::vector<Decal> decals;
    std::vector<Particle> particles;
    std::vector<Flash> flashes;
    std::vector<OverlayItem> overlay;

    // Empties the lists and keeps their storage, for building the next frame.
    void clearDraws() {
        meshes.clear();
        lines.clear();
        decals.clear();
        particles.clear();
        flashes.clear();
        overlay.clear();
    }
};

}  // namespace tb
