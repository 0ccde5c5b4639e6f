#pragma once
// On the HUD: makes the moments of play felt. A shot kicks the camera a little; the tank being
// hit flashes the screen's edges and shakes the camera; a tower's death shakes it harder and
// sounds; each of the three buzzes the phone or the gamepad. It only watches the weapon panel,
// the tank's health and the towers, and moves the drawn view alone (never the camera's object),
// so the game plays the same with it or without it. Its shake draws from the effects' random
// source, never the game's.
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/core/reflection.hpp"
#include "game/ui/watched_towers.hpp"

namespace tb {
class Camera;
}

namespace game {

class StartControllerScript;
class TowerScript;
class userdata;

class PlayFeedback : public tb::ComponentOf<PlayFeedback> {
public:
    tb::Ref<StartControllerScript> startController;
    tb::Ref<userdata> data;
    tb::Ref<tb::Camera> gameCamera;
    tb::Ref<tb::SceneObject> edgeFlash;  // its images fade in and out together
    // A tower's fall sounds from the source the scene names (the shared tower-death sound is
    // authored use only).
    tb::Ref<tb::AudioSource> towerDeathSound;
    float kickDegrees = 1.6f;    // the view tips up this much on a shot
    float kickRecovery = 10.0f;  // per second
    float hitShake = 0.45f;      // trauma added, 0..1
    float deathShake = 0.6f;
    float shakeDecay = 1.6f;    // trauma lost per second
    float shakeOffset = 0.25f;  // world units at full trauma
    float shakeDegrees = 2.0f;
    float flashSeconds = 0.5f;
    float flashAlpha = 0.7f;

    static void describe(tb::ClassBuilder<PlayFeedback>& b);

    void OnEnable() override;
    void OnDisable() override;
    void frameTick(float dt) override;

    float trauma() const { return trauma_; }
    float flash() const { return flash_; }

private:
    void watchWeapons();
    void watchTank();
    void watchTowers();
    void buzz(float strength, int milliseconds);
    void apply(float dt);

    bool tankReady_ = true;
    bool jetReady_ = true;
    tb::Ref<tb::SceneObject> tank_;
    int tankHealth_ = 0;
    // What each tower has been seen doing: standing, then fallen in front of the player.
    struct Seen {
        bool standing = false;
        bool fallen = false;
    };
    // The towers in play this frame, into storage kept from frame to frame.
    std::vector<TowerScript*> towers_;
    WatchedTowers<Seen> seen_;
    float kick_ = 0.0f;
    float trauma_ = 0.0f;
    float flash_ = 0.0f;
};

}  // namespace game
