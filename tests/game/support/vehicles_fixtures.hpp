#pragma once
// Vehicle scenes for tests: the tank and the play controls as authored in
// tests/game/fixtures/vehicles, loaded through the scene loader into a headless game world,
// plus static ground and blocks, held keys, the gamepad's left stick and published engine sounds.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/scene_loader.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/input/key.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/shared/soundCall.hpp"
#include "game/vehicles/TankScript.hpp"
#include "tests/game/support/game_world.hpp"

namespace game::testing {

// Layers of the test scenes besides the tank's (6) and the jet's (9).
inline constexpr int kTargetLayer = 8;    // in the tank's preview mask
inline constexpr int kSceneryLayer = 10;  // in no preview mask

class VehicleWorld : public GameWorld {
public:
    VehicleWorld();
    ~VehicleWorld();

    // Loads a scene file of the fixtures folder beside what is there; a load problem fails the
    // test with the loader's messages.
    void load(const std::string& file);

    // Static boxes: the ground's top face at `top`, and a block anywhere.
    tb::SceneObject& addGround(float top = 0.0f);
    tb::SceneObject& addBlock(const tb::Vec3& centre, const tb::Vec3& size, int layer);

    void holdKey(tb::Key key, bool down);
    // The gamepad's left stick, x right and y forward, as the device would report it.
    void setLeftStick(tb::Vec2 direction);
    // Plays an input log of the fixtures folder through the input pump for `frames` frames of
    // 1/60 s, frame 0 first, calling `each` after every frame.
    void replay(const std::string& file, int frames, const std::function<void()>& each);
    // A silent source for one of soundCall's slots, playing the given generated clip.
    tb::AudioSource& publishSound(Sound sound, const std::string& clip);

private:
    tb::SceneLoader loader_;
};

// The loaded tank.json's tank and its parts.
struct TankParts {
    explicit TankParts(const VehicleWorld& world);
    tb::SceneObject& object;
    TankScript& script;
    tb::RigidBody& body;
    tb::MeshRenderer& leftBelt;
    tb::MeshRenderer& rightBelt;
    tb::SceneObject& muzzle;
    tb::SceneObject& healthBar;
    tb::SceneObject& moneyIcon;
    tb::SceneObject& deathFx;
    tb::SceneObject& marker;
    tb::LineRenderer& line;
};

// Heading about the vertical axis in degrees, in (-180, 180].
float headingOf(const tb::SceneObject& object);
// Smallest signed difference of two headings, in (-180, 180].
float headingChange(float from, float to);

}  // namespace game::testing
