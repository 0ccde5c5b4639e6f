#pragma once
// On the HUD: shows every hit a tower takes where the tower stands on screen — a hit marker that
// pops for a moment, the damage dealt rising and fading above it, and from the first hit on a
// health bar over the tower until it falls; when it falls, the bounty it paid flies from it to
// the money panel. It only watches the towers' health and the money; nothing of the game's
// state is touched.
#include <cstddef>
#include <optional>
#include <vector>

#include "engine/core/reflection.hpp"
#include "engine/ui/ui_geometry.hpp"
#include "game/ui/watched_towers.hpp"

namespace tb {
class Camera;
}

namespace game {

class StartControllerScript;
class TowerScript;
class userdata;

class TowerHitMarkers : public tb::ComponentOf<TowerHitMarkers> {
public:
    tb::Ref<StartControllerScript> startController;
    tb::Ref<userdata> data;
    tb::Ref<tb::Camera> gameCamera;
    // Copied once per tower hit: children "Marker" (image), "Damage" (text), "Bar" (image) with
    // "Bar/Fill" (image filled horizontally with the tower's health share), and "Bounty" with
    // "Bounty/Amount" (text).
    tb::Ref<tb::SceneObject> markerTemplate;
    float headHeight = 5.0f;              // world units above the tower's body
    float markerSeconds = 0.35f;          // the hit marker's pop
    float numberSeconds = 1.1f;           // the damage number's rise and fade
    float numberRise = 90.0f;             // canvas units
    tb::Ref<tb::SceneObject> moneyPanel;  // where a bounty flies to
    float bountySeconds = 0.9f;
    // Notices at the top of the screen ("Destroy every tower..."): while one shows, the health
    // bar and a damage number stop short of it, or go under the marker where there is no room
    // above it.
    std::vector<tb::Ref<tb::SceneObject>> notices;
    // Canvas units kept between a damage number and a notice, the marker or the bounty (which
    // leaves from under the marker while the number rises above it).
    float spacing = 16.0f;

    static void describe(tb::ClassBuilder<TowerHitMarkers>& b);

    void OnDisable() override;
    void frameTick(float dt) override;

    // A world point in canvas units of this HUD's canvas (origin bottom-left), or nothing when
    // it lies behind the camera.
    std::optional<tb::Vec2> toCanvas(const tb::Vec3& world) const;

private:
    struct Watched {
        bool started = false;  // seen with its health set; a tower not started yet is waited for
        int lastHealth = 0;
        float sinceHit = 1e9f;
        int damage = 0;  // of the latest hit (hits in one frame add up)
        bool dead = false;
        float sinceDeath = 1e9f;
        int bounty = 0;
        float bountyStart = 0.0f;  // above the tower's head, canvas units
        tb::Ref<tb::SceneObject> view;
    };
    using Towers = WatchedTowers<Watched>;

    void follow();
    void show(const TowerScript& tower, Watched& w, float dt);
    tb::Ref<tb::SceneObject> makeView();
    void clear();

    std::optional<tb::Vec2> moneyPanelCentre() const;
    // The notices shown across the column `x` +- `halfWidth`, grown by the spacing to keep.
    std::vector<tb::UiBox> noticesAcross(float x, float halfWidth) const;
    // The bar's centre above the tower's head as the template puts it (canvas units).
    float authoredBarHeight() const;
    // The bar's centre above the tower's head: where the template puts it, else stopped short
    // of a notice above it, else, with no room left above the marker, under the marker.
    float barHeight(tb::SceneObject& view, tb::Vec2 head) const;
    // The damage number's centre above the tower's head (canvas units) `t` of the way through
    // its rise, with the bar shown at `barY` (none: the bar is not shown).
    float numberHeight(tb::SceneObject& view, tb::Vec2 head, float t,
                       std::optional<float> barY) const;
    // The height above the head of a part `halfHeight` tall put just under the marker scaled
    // by `markerScale`.
    float underMarker(tb::SceneObject& view, float halfHeight, float markerScale) const;
    void showBounty(const Watched& w, tb::SceneObject& view, tb::Vec2 from);

    // The towers in play this frame, into storage kept from frame to frame.
    std::vector<TowerScript*> towers_;
    Towers watched_;
    int lastMoney_ = 0;
};

}  // namespace game
