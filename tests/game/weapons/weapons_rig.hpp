#pragma once
// Small scenes for the weapon tests, built in code on the headless game world: a profile, a tank
// with turret, cannon, muzzle flash and a shell template, a jet with a bomb template, the weapon
// panel with its buttons and fill images, and the vehicle switch. Frames run one physics tick
// each (0.02 s), so tests count ticks exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/render/decal_projector.hpp"
#include "engine/render/flash_effect.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "game/enemies/TowerScript.hpp"
#include "game/enemies/towerData.hpp"
#include "game/flow/userdata.hpp"
#include "game/shared/soundCall.hpp"
#include "game/vehicles/CameraScript.hpp"
#include "game/vehicles/JetScript.hpp"
#include "game/vehicles/TankScript.hpp"
#include "game/weapons/BulletForce.hpp"
#include "game/weapons/FireButtonScript.hpp"
#include "game/weapons/JetBomb.hpp"
#include "game/weapons/JetBullet.hpp"
#include "game/weapons/ReloadScript.hpp"
#include "game/weapons/bulletData.hpp"
#include "game/weapons/decalDestroy.hpp"
#include "tests/game/support/game_world.hpp"

namespace game::testing {

inline constexpr double kTick = 0.02;  // one physics step per frame

class WeaponsRig : public ::testing::Test {
protected:
    WeaponsRig() {
        tb::log::setQuiet(true);  // the cannon writes its pitch every tick
    }
    ~WeaponsRig() override { tb::log::setQuiet(false); }

    tb::Scene& scene() { return world.scene(); }
    void ticks(int n) { world.frames(n, kTick); }
    void seconds(double s) { world.run(s, kTick); }

    tb::SceneObject& object(const std::string& name, tb::SceneObject* parent = nullptr,
                            bool active = true) {
        return scene().createObject(name, parent, active);
    }

    // ---- templates (stored inactive, as the scene keeps them) ----

    tb::SceneObject& decalTemplate() {
        tb::SceneObject& d = object("Scorch", nullptr, false);
        d.addComponent<tb::DecalProjector>();
        d.addComponent<decalDestroy>();
        return d;
    }

    // An impact effect: a static trigger sphere with the impact component and its damage.
    tb::SceneObject& impactTemplate(bool damagesTowers, int attack, float radius = 2.0f) {
        tb::SceneObject& fx = object("Impact", nullptr, false);
        auto& trigger = fx.addComponent<tb::SphereCollider>();
        trigger.setTrigger(true);
        trigger.setRadius(radius);
        auto& damage = fx.addComponent<bulletData>();
        damage.attack = attack;
        auto& impact = fx.addComponent<JetBomb>();
        impact.data = damage;
        impact.decal = decalTemplate();
        impact.jetBomb = damagesTowers;
        impact.ScaleDecal = {3, 3, 2};
        return fx;
    }

    // A tank shell: a small solid sphere for terrain and a trigger around it for "Object"s.
    tb::SceneObject& shellTemplate(tb::SceneObject* explosion, bool gravity = false) {
        tb::SceneObject& shell = object("Shell", nullptr, false);
        auto& body = shell.addComponent<tb::RigidBody>();
        body.setMass(0.2f);  // the launch push of 1500 for one step gives 150 m/s
        body.setUseGravity(gravity);
        shell.addComponent<tb::SphereCollider>().setRadius(0.05f);
        tb::SceneObject& sensor = object("ShellTrigger", &shell);
        auto& trigger = sensor.addComponent<tb::SphereCollider>();
        trigger.setTrigger(true);
        trigger.setRadius(0.1f);
        shell.addComponent<BulletForce>().Explosion = explosion;
        return shell;
    }

    // ---- the player's side ----

    // The profile loads the (empty) preference store when it starts, so the values a test
    // wants are set after that first frame.
    userdata& profile(int damage = 40, int bombs = 0) {
        auto& p = object("Profile").addComponent<userdata>();
        ticks(1);
        p.Damage = damage;
        p.bombCount = bombs;
        return p;
    }

    struct Tank {
        tb::SceneObject* root;
        TankScript* script;
        tb::SceneObject* turret;
        tb::SceneObject* cannon;
        tb::SceneObject* fireFx;
    };
    Tank tank(userdata* data, tb::SceneObject* shell = nullptr, const tb::Vec3& at = {0, 0, 0}) {
        tb::SceneObject& root = object("Tank");
        root.setTag("Tank");
        root.setLayer(TankScript::kAliveLayer);
        root.transform().setPosition(at);
        root.addComponent<tb::RigidBody>().setKinematic(true);
        tb::SceneObject& turret = object("Turret", &root);
        turret.transform().setLocalPosition({0, 1, 0});
        tb::SceneObject& cannon = object("Cannon", &turret);
        tb::SceneObject& fireFx = object("FireFx", &cannon, false);
        fireFx.addComponent<tb::FlashEffect>().duration = 0.1f;
        auto& script = root.addComponent<TankScript>();
        script.data = data;
        script.Turret = turret;
        script.Cannon = cannon;
        script.FireFx = fireFx;
        script.activeBarrel = cannon;
        script.CloneBullet = shell;
        script.localBullet = {0, 0, 1.5f};
        script.bulletScale = {1, 1, 1};
        return {&root, &script, &turret, &cannon, &fireFx};
    }

    struct Jet {
        tb::SceneObject* root;
        JetScript* script;
        tb::SceneObject* bomb;
    };
    Jet jet(tb::SceneObject* bombTemplate = nullptr, bool active = true) {
        tb::SceneObject& root = object("Jet", nullptr, active);
        root.setLayer(JetScript::kJetLayer);
        root.addComponent<tb::RigidBody>().setKinematic(true);
        auto& script = root.addComponent<JetScript>();
        if (bombTemplate) bombTemplate->transform().setParent(&root.transform(), false);
        script.Bomb = bombTemplate;
        return {&root, &script, bombTemplate};
    }

    // The weapon panel with its six buttons and two fill images.
    FireButtonScript& panel(tb::SceneObject& vehicle, userdata* data, int tankCooldown = 3,
                            int jetCooldown = 2) {
        tb::SceneObject& root = object("ControllerPanel");
        auto& p = root.addComponent<FireButtonScript>();
        p.activeTank = vehicle;
        p.data = data;
        p.LeftButton = button("LeftButton", root);
        p.RightButton = button("RightButton", root);
        p.UpButton = button("UpButton", root);
        p.DownButton = button("DownButton", root);
        p.FireButton = button("FireButton", root);
        p.JetFireButton = button("JetFireButton", root);
        p.FireButtonFilled = fill("FireButtonFilled", root);
        p.JetFireButtonFilled = fill("JetFireButtonFilled", root);
        p.tankReadyTotalTime = tankCooldown;
        p.jetReadyTotalTime = jetCooldown;
        return p;
    }

    tb::UiButton& button(const std::string& name, tb::SceneObject& parent) {
        tb::SceneObject& o = object(name, &parent);
        o.addComponent<tb::UiImage>();
        return o.addComponent<tb::UiButton>();
    }

    tb::UiImage& fill(const std::string& name, tb::SceneObject& parent) {
        tb::SceneObject& o = object(name, &parent, false);
        auto& image = o.addComponent<tb::UiImage>();
        image.fillMethod = tb::FillMethod::Radial360;
        image.setFillAmount(0.0f);
        return image;
    }

    // ---- enemies ----

    struct Tower {
        tb::SceneObject* slot;
        TowerScript* script;
    };
    // A tower slot tagged "Object" with a solid box, and the tower body ("Cube") on its first
    // child. Health and bounty come from a towerData as the map would give them.
    Tower tower(const tb::Vec3& at, int health, userdata* payee = nullptr, int bounty = 0,
                bool triggerSlot = false) {
        tb::SceneObject& slot = object("TowerSlot");
        slot.setTag("Object");
        slot.transform().setPosition(at);
        auto& box = slot.addComponent<tb::BoxCollider>();
        box.setSize({2, 4, 2});
        box.setTrigger(triggerSlot);
        tb::SceneObject& body = object("Cube", &slot);
        body.setTag("Gun");
        body.addComponent<tb::RigidBody>().setKinematic(true);
        body.addComponent<tb::BoxCollider>().setSize({1, 3, 1});
        auto& stats = object("TowerStats").addComponent<towerData>();
        stats.TotalHealth = health;
        stats.TowerMoney = bounty;
        stats.Udata = payee;
        auto& script = body.addComponent<TowerScript>();
        script.data = stats;
        object("SlotSign", &slot);  // the slot's last child, switched off at death
        return {&slot, &script};
    }

    // ---- sound ----

    // The three shared sources the weapons play, published as the sound settings would.
    void publishSounds() {
        soundCall& sounds = soundCall::of(scene());
        sounds.publish(Sound::cannonBombSound, source("cannonBombSound", "cannon_shot"));
        sounds.publish(Sound::tankBombSound, source("tankBombSound", "explosion"));
        sounds.publish(Sound::jetBombSound, source("jetBombSound", "explosion"));
    }
    tb::AudioSource& source(const std::string& name, const std::string& clip) {
        auto& s = object(name).addComponent<tb::AudioSource>();
        s.clip = clip;
        return s;
    }
    long plays(const std::string& sourceName) {
        const auto lines = world.audio().eventLines();
        return std::count(lines.begin(), lines.end(), "play " + sourceName);
    }

    static int countNamed(const tb::Scene& s, const std::string& name) {
        int n = 0;
        for (const tb::SceneObject* o : s.ordered()) {
            if (o->name() == name && o->activeInHierarchy() && !o->removalPending()) ++n;
        }
        return n;
    }

    GameWorld world;
};

}  // namespace game::testing
