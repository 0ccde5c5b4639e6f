/*
 * Builds enemy scenes from fixture files and code, and measures what the towers in them do. Scene
 * files and templates go through one loader, and the queries walk the live scene or the audio
 * event list without changing either. The tower range loads its file first, looks up its parts by
 * name, then wires them together. The shot log steps a world and polls its bullets after every
 * frame.
 */
#include "tests/game/support/enemies_fixtures.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "engine/audio/null_audio.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "game/enemies/BulletScript.hpp"
#include "game/shared/soundCall.hpp"
#include "tests/game/support/fixture_files.hpp"

namespace game::testing {

// The base class is constructed before loader_, so assets() can already be used here.
EnemyWorld::EnemyWorld() : loader_(fixtureFolder("enemies"), generatedKindsResolver(assets())) {}

EnemyWorld::~EnemyWorld() = default;

tb::SceneObject& EnemyWorld::load(const std::string& file) {
    const tb::LoadResult result = loader_.loadScene(scene(), file);
    std::string problems;
    for (const tb::AssetError& e : result.errors)
        problems += toString(e) + "\n";
    // A file that loads without errors but holds no top-level object fails too, since front()
    // needs one.
    if (!result.ok() || result.roots.empty()) fail("loading " + file + " failed:\n" + problems);
    return *result.roots.front();
}

tb::SceneObject& EnemyWorld::storedTemplate(const std::string& name) {
    std::vector<tb::AssetError> errors;
    tb::SceneObject* stored = loader_.loadTemplate(scene(), name, errors);
    // Any reported error fails the test, even when a template came back.
    if (!stored || !errors.empty()) fail("no usable template " + name);
    return *stored;
}

tb::AudioSource& EnemyWorld::publishSound(Sound sound, const std::string& name) {
    auto& source = scene().createObject(name).addComponent<tb::AudioSource>();
    source.clip = "explosion";
    soundCall::of(scene()).publish(sound, source);
    return source;
}

// Counts over the whole event list and clears nothing, so a test of one step compares the counts
// before and after it.
int EnemyWorld::plays(std::string_view sourceName) const {
    const auto& events = const_cast<EnemyWorld*>(this)->audio().events();
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const auto& e) {
        return e.kind == tb::AudioEventKind::Play && e.source == sourceName;
    }));
}

std::vector<tb::SceneObject*> EnemyWorld::bullets() const {
    std::vector<tb::SceneObject*> out;
    for (tb::SceneObject* o : const_cast<EnemyWorld*>(this)->scene().ordered()) {
        // The activity and parent checks leave out templates that are switched off or sit below
        // another object.
        if (o->activeInHierarchy() && !o->parent() && o->getComponent<BulletScript>())
            out.push_back(o);
    }
    return out;
}

std::vector<tb::SceneObject*> EnemyWorld::copiesNamed(std::string_view name) const {
    std::vector<tb::SceneObject*> out;
    for (tb::SceneObject* o : const_cast<EnemyWorld*>(this)->scene().ordered()) {
        if (o->activeInHierarchy() && o->name() == name) out.push_back(o);
    }
    return out;
}

void EnemyWorld::keepBulletsOffTowers() {
    auto& physics = *scene().system<tb::PhysicsWorld>();
    physics.setLayersCollide(kRangeBulletLayer, kRangeTowerLayer, false);
    physics.setLayersCollide(kRangeBulletLayer, kRangeBulletLayer, false);
}

TowerRange::TowerRange()
    : slot(loadRange()),
      body(object("Cube")),
      tower(*body.getComponent<TowerScript>()),
      stats(scene().createObject("TowerStats").addComponent<towerData>()),
      gun(*object("Gun").getComponent<GunScript>()),
      gunParent(object("GunParent")),
      target(object("Target")),
      jet(object("Jet")),
      panel(*object("WeaponPanel").getComponent<FireButtonScript>()),
      profile(scene().createObject("Profile").addComponent<userdata>()),
      decal(storedTemplate("scorch_decal")) {
    keepBulletsOffTowers();
    stats.Damage = kDamage;
    stats.attackDistance = kAttackDistance;
    stats.TotalHealth = kTotalHealth;
    stats.TowerMoney = kTowerMoney;
    stats.AttackSpeed = kAttackSpeed;
    stats.BulletSpeed = kBulletSpeed;
    stats.Udata = profile;
    profile.activeTank = target;
    profile.TotalHealth = 100;
    panel.activeTank = target;
    panel.data = profile;
    // What the map's set-up hands every tower before the map copy is switched on.
    tower.tankTarget = target;
    tower.fireScript = panel;
    tower.data = stats;
    gun.decalObject = decal;
    // 10 is less than kAttackDistance (12), so the target starts within that distance.
    placeTarget(10.0f);
}

tb::SceneObject& TowerRange::loadRange() {
    load("tower_range.json");
    return object("GunTower");
}

void TowerRange::placeTarget(float distance) {
    // Offsets along the world's z axis, whatever way the body is turned: a body at (0, 1, 5) and
    // distance 10 put the target at (0, 1, 15).
    target.transform().setPosition(body.transform().position() + tb::Vec3(0, 0, distance));
}

tb::SceneObject& TowerRange::addBlock(const tb::Vec3& centre, const tb::Vec3& size, int layer,
                                      const std::string& tag) {
    // Created inactive and switched on last, so the collider becomes active with its layer, place
    // and size already set.
    tb::SceneObject& block = scene().createObject("Block", nullptr, false);
    block.setLayer(layer);
    block.setTag(tag);
    block.transform().setPosition(centre);
    block.addComponent<tb::BoxCollider>().setSize(size);
    block.setActive(true);
    return block;
}

TankScript& TowerRange::addTank(const tb::Vec3& position, int colliderDepth) {
    tb::SceneObject& tank = scene().createObject("Tank", nullptr, false);
    tank.setTag("Tank");
    tank.setLayer(6);
    tank.transform().setPosition(position);
    auto& body = tank.addComponent<tb::RigidBody>();
    body.setMass(20.0f);
    body.setConstraints(tb::Constraints::rotation());
    auto& script = tank.addComponent<TankScript>();
    script.data = profile;
    // Each pass hangs a new Hull below the last, and holder ends at the deepest. Depth 2 gives
    // Tank/Hull/Hull with the box on the second Hull; depth 0 leaves it on the tank.
    tb::SceneObject* holder = &tank;
    for (int i = 0; i < colliderDepth; ++i) {
        holder = &scene().createObject("Hull", holder);
        holder->setTag("Tank");
        holder->setLayer(6);
    }
    auto& box = holder->addComponent<tb::BoxCollider>();
    box.setSize({2.0f, 2.0f, 3.0f});
    // The box is 2 high and centred 1 up, so its underside is level with the tank's position.
    box.setCenter({0.0f, 1.0f, 0.0f});
    tank.setActive(true);
    return script;
}

void ShotLog::run(double seconds) {
    const int frames = static_cast<int>(seconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) {
        range_.frames(1);
        for (tb::SceneObject* b : range_.bullets()) {
            // Ids are kept between runs, so a bullet still flying in a later run is not counted
            // twice. Bullets first seen in the same frame get the same time, and one that comes
            // and goes within a single frame is missed.
            if (std::find(seen_.begin(), seen_.end(), b->id()) != seen_.end()) continue;
            seen_.push_back(b->id());
            times_.push_back(range_.scene().clock().time());
        }
    }
}

std::vector<double> ShotLog::gaps() const {
    std::vector<double> out;
    // Starting at 1 yields no gaps for zero or one shot. Times 0.5, 1.0 and 1.75 give 0.5 and
    // 0.75.
    for (std::size_t i = 1; i < times_.size(); ++i)
        out.push_back(times_[i] - times_[i - 1]);
    return out;
}

}  // namespace game::testing
