/*
 * Shows hits, health and bounties over towers by watching their state from frame to frame, with no
 * call from the towers. Each frame follow compares health, death and money with the values kept
 * from the last one and records what changed; show then ages those records and lays out the
 * tower's view. Heights inside a view are measured upwards from the projected head point, while
 * notices and the money panel are in canvas coordinates, so the layout methods convert between the
 * two.
 */
#include "game/ui/TowerHitMarkers.hpp"

#include <algorithm>
#include <string>

#include "engine/core/scene.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/camera_matrices.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/enemies/TowerScript.hpp"
#include "game/flow/StartControllerScript.hpp"
#include "game/flow/towersInPlay.hpp"
#include "game/flow/userdata.hpp"
#include "game/shared/copyInactive.hpp"

namespace game {

namespace {

constexpr float kMarkerPop = 0.6f;     // the marker's growth at the hit, shrinking away
constexpr float kNumberStart = 40.0f;  // the damage number's first height above the bar

// Null when either the path or the component is missing, so a template may leave out parts and
// callers test the result.
template <class T>
T* part(tb::SceneObject& view, std::string_view path) {
    tb::SceneObject* at = view.findDescendant(path);
    return at ? at->getComponent<T>() : nullptr;
}

void setShown(tb::SceneObject& view, std::string_view path, bool shown) {
    if (tb::SceneObject* at = view.findDescendant(path)) at->setActive(shown);
}

}  // namespace

void TowerHitMarkers::describe(tb::ClassBuilder<TowerHitMarkers>& b) {
    b.field("startController", &TowerHitMarkers::startController)
        .field("data", &TowerHitMarkers::data)
        .field("gameCamera", &TowerHitMarkers::gameCamera)
        .field("markerTemplate", &TowerHitMarkers::markerTemplate)
        .field("headHeight", &TowerHitMarkers::headHeight)
        .field("markerSeconds", &TowerHitMarkers::markerSeconds)
        .field("numberSeconds", &TowerHitMarkers::numberSeconds)
        .field("numberRise", &TowerHitMarkers::numberRise)
        .field("moneyPanel", &TowerHitMarkers::moneyPanel)
        .field("bountySeconds", &TowerHitMarkers::bountySeconds)
        .field("notices", &TowerHitMarkers::notices)
        .field("spacing", &TowerHitMarkers::spacing);
}

void TowerHitMarkers::OnDisable() {
    clear();
}

// Goes through all entries, not just those in play, since the views are scene objects that would
// outlive their entries.
void TowerHitMarkers::clear() {
    for (Towers::Entry& e : watched_.all()) {
        if (e.state.view) scene().destroy(*e.state.view);
    }
    watched_.clear();
}

void TowerHitMarkers::frameTick(float dt) {
    if (!startController || !data) return;
    // Order matters from here on: follow needs last frame's money to work out a bounty, so
    // lastMoney_ is updated at the very end, after every tower has been handled.
    towersInPlay(*startController, data->level, towers_);
    follow();
    for (Towers::Entry& e : watched_.inPlay())
        show(*e.tower, e.state, dt);
    lastMoney_ = data->money;
}

void TowerHitMarkers::follow() {
    // Towers gone with their map copy, or of another map than the one in play.
    watched_.follow(towers_, [&](Towers::Entry& gone) {
        if (gone.state.view) scene().destroy(*gone.state.view);
        return false;
    });
    for (Towers::Entry& e : watched_.inPlay()) {
        const TowerScript& tower = *e.tower;
        Watched& w = e.state;
        if (!w.started) {
            if (tower.totalHealth <= 0) continue;  // not started yet
            // A resumed map brings its towers back as they were: one hit before shows its bar.
            w.started = true;
            // The first sight only sets the baseline. Damage taken earlier is not reported as a
            // fresh hit, and a tower already dead does not send off a bounty.
            w.lastHealth = tower.health;
            w.dead = tower.deathBool;
            if (tower.health < tower.totalHealth) w.view = makeView();
            continue;
        }
        if (tower.health < w.lastHealth) {
            // A sinceHit still at 0 means no time has been added since the last hit, as in a frame
            // with a dt of 0. The losses then add up: 10 followed by 15 shows 25. Otherwise the
            // new loss replaces the old number.
            w.damage = w.sinceHit == 0.0f ? w.damage + (w.lastHealth - tower.health)
                                          : w.lastHealth - tower.health;
            w.sinceHit = 0.0f;
            if (!w.view) w.view = makeView();
        }
        // Also follows health upwards, so after a repair the next hit is measured from the
        // repaired value.
        w.lastHealth = tower.health;
        if (tower.deathBool && !w.dead) {
            // The bounty is paid in the frame of the death: what the money grew by since the last.
            w.dead = true;
            w.sinceDeath = 0.0f;
            w.bounty = data->money - lastMoney_;
        }
    }
}

// Returns an empty reference without a template; the tower then has no view and show leaves it
// alone.
tb::Ref<tb::SceneObject> TowerHitMarkers::makeView() {
    if (!markerTemplate) return {};
    tb::SceneObject& copy = copyInactive(scene(), *markerTemplate, &object());
    copy.setActive(true);
    return tb::Ref<tb::SceneObject>(&copy);
}

void TowerHitMarkers::show(const TowerScript& tower, Watched& w, float dt) {
    if (!w.view) return;
    // The hit of this frame shows at once, at its full size.
    const float since = w.sinceHit;
    // Both clocks run before the early return below, so a hit on a tower behind the camera expires
    // instead of waiting to be seen.
    w.sinceHit += dt;
    const float sinceDeath = w.sinceDeath;
    w.sinceDeath += dt;
    tb::SceneObject& view = *w.view;
    const std::optional<tb::Vec2> at =
        toCanvas(tower.transform().position() + tb::Vec3(0.0f, headHeight, 0.0f));
    const bool markerUp = since < markerSeconds;
    const bool numberUp = since < numberSeconds;
    const bool barUp = !tower.deathBool;
    const bool bountyUp = sinceDeath < bountySeconds && w.bounty > 0;
    // The view is only switched off, not destroyed, so the next hit or a turn of the camera can
    // bring it back.
    if (!at || (!markerUp && !numberUp && !barUp && !bountyUp)) {
        view.setActive(false);
        return;
    }
    view.setActive(true);
    if (auto* rect = view.getComponent<tb::UiRect>()) rect->anchoredPosition = *at;

    setShown(view, "Marker", markerUp);
    if (auto* marker = part<tb::UiRect>(view, "Marker"); marker && markerUp) {
        // The scale falls from 1.6 at the hit through 1.3 halfway to 1 at the end. It must be set
        // before numberHeight runs below, which reads it to keep the number clear of the marker.
        const float pop = 1.0f + kMarkerPop * (1.0f - since / markerSeconds);
        marker->scale = tb::Vec2(pop);
    }
    setShown(view, "Bar", barUp);
    float barY = authoredBarHeight();
    if (auto* bar = part<tb::UiRect>(view, "Bar"); bar && barUp) {
        barY = barHeight(view, *at);
        bar->anchoredPosition.y = barY;
    }
    setShown(view, "Damage", numberUp);
    bool numberAbove = false;
    if (numberUp) {
        const float t = since / numberSeconds;
        if (auto* text = part<tb::UiText>(view, "Damage")) {
            text->text = "-" + std::to_string(w.damage);
            // Fully opaque for the first half of its time, then fading: at t = 0.75 the alpha is
            // 0.5.
            text->color.a = std::clamp(2.0f * (1.0f - t), 0.0f, 1.0f);
        }
        if (auto* rect = part<tb::UiRect>(view, "Damage")) {
            // A dead tower's bar is hidden, so no bar height is passed and the number need not
            // avoid it.
            rect->anchoredPosition.y =
                numberHeight(view, *at, t, barUp ? std::optional<float>(barY) : std::nullopt);
            numberAbove = rect->anchoredPosition.y > 0.0f;
        }
    }
    // True in the frame of the death, before time is added. The start is fixed once, so the flight
    // does not jump when the number moves: under the marker at its largest if the number is above
    // the head point, else at the head point itself.
    if (sinceDeath == 0.0f) {
        const auto* bounty = part<tb::UiRect>(view, "Bounty");
        w.bountyStart = numberAbove && bounty
                            ? underMarker(view, bounty->sizeDelta.y * 0.5f, 1.0f + kMarkerPop)
                            : 0.0f;
    }
    setShown(view, "Bounty", bountyUp);
    if (bountyUp) showBounty(w, view, *at);
    if (auto* fill = part<tb::UiImage>(view, "Bar/Fill"); fill && barUp && tower.totalHealth > 0)
        fill->setFillAmount(static_cast<float>(tower.health) /
                            static_cast<float>(tower.totalHealth));
}

// The panel's centre is in canvas coordinates but the bounty is placed relative to the view at
// from. With from (100, 200), bountyStart -50 and the panel at (500, 600), it goes from (0, -50)
// to (400, 400); at t = 0.5 it has covered a quarter of the way. Without a panel the amount is
// still written, but nothing moves.
void TowerHitMarkers::showBounty(const Watched& w, tb::SceneObject& view, tb::Vec2 from) {
    if (auto* amount = part<tb::UiText>(view, "Bounty/Amount"))
        amount->text = "+" + std::to_string(w.bounty);
    auto* rect = part<tb::UiRect>(view, "Bounty");
    const std::optional<tb::Vec2> to = moneyPanelCentre();
    if (!rect || !to) return;
    // Eased in: it leaves the tower slowly and lands on the panel quickly.
    const float t = std::clamp(w.sinceDeath / bountySeconds, 0.0f, 1.0f);
    const tb::Vec2 start(0.0f, w.bountyStart);
    rect->anchoredPosition = start + (*to - (from + start)) * (t * t);
}

// Returns the active notices that overlap the given span sideways; callers check the heights. The
// boxes come back already widened by spacing, so callers must not add it again. A span of 50 to
// 150 meets a notice starting at 160 if spacing is 12, since its box then starts at 148.
std::vector<tb::UiBox> TowerHitMarkers::noticesAcross(float x, float halfWidth) const {
    std::vector<tb::UiBox> inTheWay;
    const auto* ui = scene().system<tb::UiSystem>();
    if (!ui) return inTheWay;
    for (const tb::Ref<tb::SceneObject>& notice : notices) {
        const tb::UiRect* rect = notice ? notice->getComponent<tb::UiRect>() : nullptr;
        if (!rect || !notice->activeInHierarchy()) continue;
        const auto placed = rect->resolve(ui->windowSize());
        if (!placed) continue;
        tb::UiBox box = placed->placement.canvasBox();
        box.min -= tb::Vec2(spacing);
        box.max += tb::Vec2(spacing);
        if (x + halfWidth > box.min.x && x - halfWidth < box.max.x) inTheWay.push_back(box);
    }
    return inTheWay;
}

// Read from the template because show overwrites the height in the copy; reading that back would
// make one frame's shift the base of the next.
float TowerHitMarkers::authoredBarHeight() const {
    tb::SceneObject* view = markerTemplate.get();
    const auto* bar = view ? part<tb::UiRect>(*view, "Bar") : nullptr;
    return bar ? bar->anchoredPosition.y : 0.0f;
}

// With the head at 500, an authored height of 60 and a half height of 10, a widened notice from
// 550 to 620 lowers the bar to 40. Its lower edge is then at 30, which is kept if the marker's top
// is at 24. A notice from 530 would leave 20, with the edge at 10, so the bar goes under the
// marker.
float TowerHitMarkers::barHeight(tb::SceneObject& view, tb::Vec2 head) const {
    const float authored = authoredBarHeight();
    const auto* bar = part<tb::UiRect>(view, "Bar");
    if (!bar) return authored;
    const tb::Vec2 half = bar->sizeDelta * 0.5f;
    // Under a notice that reaches down to it, it stops short of it...
    float highest = authored;
    for (const tb::UiBox& box : noticesAcross(head.x, half.x)) {
        // A notice wholly below the bar's authored place is no obstacle, and min means a notice
        // can only lower the bar.
        if (head.y + authored - half.y < box.max.y)
            highest = std::min(highest, box.min.y - half.y - head.y);
    }
    const auto* marker = part<tb::UiRect>(view, "Marker");
    if (!marker || highest >= authored) return highest;
    // ...as long as it stays above the marker; else it goes under the marker popped at its
    // fullest, so the pop of a later hit never covers it.
    const float markerTop = marker->anchoredPosition.y + marker->sizeDelta.y * 0.5f;
    if (highest - half.y >= markerTop) return highest;
    return underMarker(view, half.y, 1.0f + kMarkerPop);
}

// Tries three places in turn: rising above the head, sinking below the marker, then rising above
// the notices. With a numberRise of 60 the rise at t = 0.5 is 30, so the free height is 70; a half
// height of 15 and a widened notice starting 80 above the head cap it at 65, while one starting at
// 50 leaves 35, under the start of 40, and sends it below.
float TowerHitMarkers::numberHeight(tb::SceneObject& view, tb::Vec2 head, float t,
                                    std::optional<float> barY) const {
    constexpr float start = kNumberStart;
    const float rise = numberRise * t;
    const auto* number = part<tb::UiRect>(view, "Damage");
    if (!number) return start + rise;
    const tb::Vec2 half = number->sizeDelta * 0.5f;
    const auto* bar = part<tb::UiRect>(view, "Bar");
    const float barHalf = bar ? bar->sizeDelta.y * 0.5f : 0.0f;
    const std::vector<tb::UiBox> inTheWay = noticesAcross(head.x, half.x);
    const auto clearAt = [&](float height) {
        const float y = head.y + height;
        return std::all_of(inTheWay.begin(), inTheWay.end(), [&](const tb::UiBox& box) {
            return y + half.y <= box.min.y || y - half.y >= box.max.y;
        });
    };
    // Rising from above the bar, it stops short of a notice above it.
    float highest = start + rise;
    for (const tb::UiBox& box : inTheWay) {
        // Tested at the starting height, without the rise, so a notice already below the number
        // does not hold it down.
        if (head.y + start - half.y < box.max.y)
            highest = std::min(highest, box.min.y - half.y - head.y);
    }
    if (highest >= start) return highest;
    // No room between the bar and the notice: under the marker (popped as it is now), and
    // under the bar where that went under the marker too, sinking as it would rise; where the
    // notice is there too, above it.
    const auto* marker = part<tb::UiRect>(view, "Marker");
    float below = underMarker(view, half.y, marker ? marker->scale.y : 1.0f);
    // A negative barY means the bar lies below the head point. With the bar at -56, half heights
    // of 10 and 15 and a spacing of 8, the number's centre goes no higher than -89.
    if (barY && *barY < 0.0f) below = std::min(below, *barY - barHalf - spacing - half.y);
    below -= rise;
    // Touching a widened box counts as clear, because the box already includes the gap.
    if (clearAt(below)) return below;
    float above = start;
    for (const tb::UiBox& box : inTheWay)
        above = std::max(above, box.max.y + half.y - head.y);
    // The last resort starts above the highest of these notices, or at the usual start if that is
    // higher, and is not checked again.
    return above + rise;
}

// Gives the height of a part's centre, so half its height is taken off as well as the gap. A
// marker 48 high at 0, scaled by 1.6, with a spacing of 8 and a half height of 10 gives -38.4 - 8
// - 10 = -56.4.
float TowerHitMarkers::underMarker(tb::SceneObject& view, float halfHeight,
                                   float markerScale) const {
    const auto* marker = part<tb::UiRect>(view, "Marker");
    if (!marker) return -kNumberStart - halfHeight;
    return marker->anchoredPosition.y - marker->sizeDelta.y * markerScale * 0.5f - spacing -
           halfHeight;
}

std::optional<tb::Vec2> TowerHitMarkers::moneyPanelCentre() const {
    const auto* ui = scene().system<tb::UiSystem>();
    const tb::UiRect* rect = moneyPanel ? moneyPanel->getComponent<tb::UiRect>() : nullptr;
    if (!ui || !rect) return std::nullopt;
    // Resolved on each call, so a bounty in flight still heads for the panel after the window is
    // resized.
    const auto resolved = rect->resolve(ui->windowSize());
    if (!resolved) return std::nullopt;
    const tb::UiBox box = resolved->placement.canvasBox();
    return (box.min + box.max) * 0.5f;
}

std::optional<tb::Vec2> TowerHitMarkers::toCanvas(const tb::Vec3& world) const {
    const auto* ui = scene().system<tb::UiSystem>();
    const tb::Canvas* canvas = tb::canvasOf(object());
    if (!gameCamera || !ui || !canvas) return std::nullopt;
    const tb::PixelSize window = ui->windowSize();
    if (window.width <= 0 || window.height <= 0) return std::nullopt;
    const float aspect = static_cast<float>(window.width) / static_cast<float>(window.height);
    const tb::CameraMatrices m = tb::cameraMatrices(gameCamera->view(), aspect);
    const tb::Vec4 clip = m.viewProjection * tb::Vec4(world, 1.0f);
    // A point behind the camera must be dropped before the division, which would otherwise mirror
    // it into view.
    if (clip.w <= 0.0f) return std::nullopt;
    const tb::Vec2 ndc(clip.x / clip.w, clip.y / clip.w);
    const tb::CanvasScreen screen = canvas->screen(window);
    // Maps -1 to 1 onto the canvas size: on an 800 by 600 canvas (0.5, -0.5) becomes (600, 150). A
    // point in front of the camera but outside the picture still gets a position, beyond the
    // canvas edge.
    return (ndc * 0.5f + 0.5f) * screen.size();
}

}  // namespace game
