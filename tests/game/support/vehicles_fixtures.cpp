/*
 * Builds a headless scene from fixture files and drives it through the input pump. Keys, stick and
 * replayed logs enter as raw device events, so the input system handles them before the vehicle
 * scripts see them. A test loads its scenes first and then binds the tank's parts by name, since
 * those references are looked up once. The helper calls that feed keys or the stick do not step
 * the scene; replay does, one step per frame.
 */
#include "tests/game/support/vehicles_fixtures.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/input/input_system.hpp"
#include "engine/physics/box_collider.hpp"
#include "game/shared/soundCall.hpp"
#include "tests/game/support/fixture_files.hpp"

namespace game::testing {

namespace {
// Clamping first keeps the cast in range. The scale is symmetric: -1 gives -32767, 0.5 gives
// 16384, and -32768 is never produced.
std::int16_t rawAxis(float value) {
    return static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
}
}  // namespace

VehicleWorld::VehicleWorld()
    : loader_(fixtureFolder("vehicles"), generatedKindsResolver(assets())) {}

VehicleWorld::~VehicleWorld() = default;

void VehicleWorld::load(const std::string& file) {
    const tb::LoadResult result = loader_.loadScene(scene(), file);
    std::string problems;
    // All the loader's errors are gathered before the check, so one failure message lists them
    // together.
    for (const tb::AssetError& e : result.errors)
        problems += toString(e) + "\n";
    if (!result.ok()) fail("loading " + file + " failed:\n" + problems);
}

tb::SceneObject& VehicleWorld::addBlock(const tb::Vec3& centre, const tb::Vec3& size, int layer) {
    tb::SceneObject& block = scene().createObject("Block");
    block.setLayer(layer);
    block.transform().setPosition(centre);
    block.addComponent<tb::BoxCollider>().setSize(size);
    return block;
}

tb::SceneObject& VehicleWorld::addGround(float top) {
    constexpr float kThickness = 4.0f;
    // The box is centred half its thickness below the top: for top 0 the centre is at y = -2 and
    // the box spans -4 to 0.
    tb::SceneObject& ground =
        addBlock({0.0f, top - kThickness / 2, 0.0f}, {400.0f, kThickness, 400.0f}, 0);
    ground.setName("Ground");
    return ground;
}

void VehicleWorld::holdKey(tb::Key key, bool down) {
    scene().system<tb::InputSystem>()->pump().feed(tb::KeyEvent{key, down});
}

void VehicleWorld::setLeftStick(tb::Vec2 direction) {
    tb::InputPump& pump = scene().system<tb::InputSystem>()->pump();
    pump.feed(tb::GamepadAxisEvent{tb::GamepadAxis::LeftX, rawAxis(direction.x)});
    // The device reports y down.
    pump.feed(tb::GamepadAxisEvent{tb::GamepadAxis::LeftY, rawAxis(-direction.y)});
}

void VehicleWorld::replay(const std::string& file, int frames, const std::function<void()>& each) {
    const std::filesystem::path path = fixtureFolder("vehicles") / file;
    std::ifstream in(path);
    if (!in) fail("cannot read " + path.string());
    std::stringstream text;
    text << in.rdbuf();
    tb::Result<tb::InputLog> parsed = tb::parseInputLog(text.str(), file);
    if (!parsed.ok()) fail(parsed.error());
    tb::InputReplay replay(std::move(parsed).value());
    tb::InputPump& pump = scene().system<tb::InputSystem>()->pump();
    for (int frame = 0; frame < frames; ++frame) {
        // The frame must be opened before its events are fed, and both come before the step that
        // reads them. Numbering restarts at 0 on each call.
        pump.beginFrame(static_cast<tb::FrameNumber>(frame));
        replay.feedFrame(pump);
        scene().step(1.0 / 60.0);
        each();
    }
}

tb::AudioSource& VehicleWorld::publishSound(Sound sound, const std::string& clip) {
    // Each call makes its own holder object, which owns the source; the returned reference lasts
    // only as long as that object.
    tb::SceneObject& holder = scene().createObject("Sound " + clip);
    tb::AudioSource& source = holder.addComponent<tb::AudioSource>();
    source.clip = clip;
    source.loop = true;
    soundCall::of(scene()).publish(sound, source);
    return source;
}

// Needs the tank scene loaded already. The members are references into the world, so they must not
// outlive it or the objects they name.
TankParts::TankParts(const VehicleWorld& world)
    : object(world.object("Tank")),
      script(world.component<TankScript>("Tank")),
      body(world.component<tb::RigidBody>("Tank")),
      leftBelt(world.component<tb::MeshRenderer>("TrackBelt_L")),
      rightBelt(world.component<tb::MeshRenderer>("TrackBelt_R")),
      muzzle(world.object("Muzzle")),
      healthBar(world.object("HealthBarBlue")),
      moneyIcon(world.object("MoneyIcon")),
      deathFx(world.object("DeathFx")),
      marker(world.object("TargetMarker")),
      line(world.component<tb::LineRenderer>("PreviewLine")) {}

float headingOf(const tb::SceneObject& object) {
    // Only the horizontal part of the forward vector counts: facing +z is 0 degrees and facing +x
    // is 90.
    const tb::Vec3 f = object.transform().forward();
    return std::atan2(f.x, f.z) * tb::kRadToDeg;
}

float headingChange(float from, float to) {
    // fmod keeps the sign of the difference, leaving a value between -360 and 360 that one
    // correction brings into range. From 170 to -170 gives -340, then 20; a difference of -180
    // becomes 180.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

}  // namespace game::testing
