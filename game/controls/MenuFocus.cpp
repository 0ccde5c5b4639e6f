/*
 * Moves a menu focus among on-screen buttons from key and gamepad input and presses the focused
 * one. Each frame frameTick gathers the reachable buttons, drops a focus that is no longer among
 * them, applies the moves, picks a first button where there is none, updates ring and hint, and
 * last handles press and release. focus_ is the chosen button, ringed_ the one whose ring is lit,
 * and pressing_ says that focus_ is still owed a release.
 */
#include "game/controls/MenuFocus.hpp"

#include <algorithm>

#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input_system.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_tree.hpp"
#include "game/controls/button_reach.hpp"
#include "game/controls/hint_placement.hpp"
#include "game/controls/input_frame.hpp"
#include "game/controls/presser_ids.hpp"

namespace game {
namespace {

// Beside the button, outside its ring: left first, so it keeps off a binding's own hint above
// it, else whichever side or corner is clear of the other controls and panels; where none is
// (a toggle in a crowded corner), on the button's own lower edge.
const HintStyle kFocusHintSides[] = {
    {{0.0f, 0.5f}, {1.0f, 0.5f}, {-18.0f, 0.0f}, 26.0f},
    {{1.0f, 0.5f}, {0.0f, 0.5f}, {18.0f, 0.0f}, 26.0f},
    {{0.5f, 1.0f}, {0.5f, 0.0f}, {0.0f, 18.0f}, 26.0f},
    {{0.5f, 0.0f}, {0.5f, 1.0f}, {0.0f, -18.0f}, 26.0f},
    {{0.0f, 0.0f}, {1.0f, 1.0f}, {-6.0f, -6.0f}, 26.0f},
    {{1.0f, 0.0f}, {0.0f, 1.0f}, {6.0f, -6.0f}, 26.0f},
    {{0.0f, 1.0f}, {1.0f, 0.0f}, {-6.0f, 6.0f}, 26.0f},
    {{1.0f, 1.0f}, {0.0f, 0.0f}, {6.0f, 6.0f}, 26.0f},
    {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 4.0f}, 26.0f},
};

const std::vector<std::string> kNone;

bool pushed(InputChange change) {
    return change == InputChange::Down || change == InputChange::Tap;
}

// An inactive child is skipped with its whole subtree, but the root's own state is not tested, so
// a caller that cares checks it first, as the panel loop does.
template <class F>
void forEachButtonUnder(const tb::SceneObject& root, const F& visit) {
    for (tb::UiButton* b : root.getComponents<tb::UiButton>())
        visit(*b);
    for (const tb::Transform* child : root.transform().children()) {
        if (child->object().activeSelf()) forEachButtonUnder(child->object(), visit);
    }
}

bool contains(const std::vector<tb::UiButton*>& buttons, const tb::UiButton* b) {
    return std::find(buttons.begin(), buttons.end(), b) != buttons.end();
}

// Entry i belongs to buttons[i]. A button without a screen rect gets a default one instead of
// being left out, since callers use positions in one list for the other.
std::vector<tb::PixelRect> rectsOf(const std::vector<tb::UiButton*>& buttons,
                                   const tb::UiSystem& ui) {
    std::vector<tb::PixelRect> rects;
    rects.reserve(buttons.size());
    for (const tb::UiButton* b : buttons)
        rects.push_back(screenRect(b->object(), ui.windowSize()).value_or(tb::PixelRect{}));
    return rects;
}

}  // namespace

void MenuFocus::describe(tb::ClassBuilder<MenuFocus>& b) {
    b.field("panels", &MenuFocus::panels)
        .field("sharedButtons", &MenuFocus::sharedButtons)
        .field("firstFocus", &MenuFocus::firstFocus)
        .field("modalSortOrder", &MenuFocus::modalSortOrder)
        .field("previousKeys", &MenuFocus::previousKeys)
        .field("nextKeys", &MenuFocus::nextKeys)
        .field("pressKeys", &MenuFocus::pressKeys)
        .field("upButtons", &MenuFocus::upButtons)
        .field("downButtons", &MenuFocus::downButtons)
        .field("leftButtons", &MenuFocus::leftButtons)
        .field("rightButtons", &MenuFocus::rightButtons)
        .field("pressButtons", &MenuFocus::pressButtons)
        .check(&MenuFocus::check);
}

std::vector<std::string> MenuFocus::check() const {
    std::vector<std::string> problems;
    const auto add = [&](std::string_view field, const std::vector<std::string>& names, bool keys) {
        for (std::string& p : unknownInputs(field, names, keys))
            problems.push_back("MenuFocus on '" + object().name() + "', " + p);
    };
    add("previousKeys", previousKeys, true);
    add("nextKeys", nextKeys, true);
    add("pressKeys", pressKeys, true);
    add("upButtons", upButtons, false);
    add("downButtons", downButtons, false);
    add("leftButtons", leftButtons, false);
    add("rightButtons", rightButtons, false);
    add("pressButtons", pressButtons, false);
    return problems;
}

// Clearing first keeps a second Awake from doubling the moves. When several are pushed in one
// frame they apply in this order, each starting from where the last one left the focus.
void MenuFocus::Awake() {
    const auto make = [](const std::vector<std::string>& keys, const std::vector<std::string>& pad,
                         std::optional<FocusDirection> toward, int step) {
        Move m;
        m.watch.watch(keys, pad);
        m.toward = toward;
        m.step = step;
        return m;
    };
    moves_.clear();
    moves_.push_back(make(previousKeys, kNone, std::nullopt, -1));
    moves_.push_back(make(nextKeys, kNone, std::nullopt, +1));
    moves_.push_back(make(kNone, upButtons, FocusDirection::Up, 0));
    moves_.push_back(make(kNone, downButtons, FocusDirection::Down, 0));
    moves_.push_back(make(kNone, leftButtons, FocusDirection::Left, 0));
    moves_.push_back(make(kNone, rightButtons, FocusDirection::Right, 0));
    press_.watch(pressKeys, pressButtons);
}

void MenuFocus::OnEnable() {
    pressing_ = false;
    if (const tb::InputSystem* input = scene().system<tb::InputSystem>()) {
        for (Move& m : moves_)
            m.watch.settle(input->state(), {});
        press_.settle(input->state(), {});
    }
}

// The focus goes first, so a held press is let go without a click; ringed_ still names the button
// then, which lets showRing switch its ring off.
void MenuFocus::OnDisable() {
    moveTo(nullptr);
    showRing(false);
}

// Lists no button twice, even where a panel sits inside one of the canvases collected last.
// Testing contains before reachable spares the hit test for buttons already in the list.
std::vector<tb::UiButton*> MenuFocus::reachableButtons(const tb::UiSystem& ui) const {
    std::vector<tb::UiButton*> out;
    const auto collect = [&](const tb::SceneObject& root) {
        forEachButtonUnder(root, [&](tb::UiButton& b) {
            if (!contains(out, &b) && reachable(b, ui)) out.push_back(&b);
        });
    };
    for (const tb::Ref<tb::SceneObject>& panel : panels) {
        if (panel && panel->activeInHierarchy()) collect(*panel);
    }
    // A panel counts as shown when a finger can reach one of its buttons: a closed store is
    // still active, only shrunk away.
    if (!out.empty()) {
        for (const tb::Ref<tb::UiButton>& b : sharedButtons) {
            if (b && !contains(out, b.get()) && reachable(*b, ui)) out.push_back(b.get());
        }
    }
    // Collected after the shared buttons, so a canvas showing on its own does not bring them in.
    for (const tb::Canvas* canvas : tb::canvasesInDrawOrder(scene())) {
        if (canvas->sortOrder >= modalSortOrder) collect(canvas->object());
    }
    return out;
}

// The order of firstFocus is its priority; when none of it is a target, the first button in
// reading order is taken.
tb::UiButton* MenuFocus::firstPick(const std::vector<tb::UiButton*>& targets,
                                   const tb::UiSystem& ui) const {
    for (const tb::Ref<tb::UiButton>& b : firstFocus) {
        if (b && contains(targets, b.get())) return b.get();
    }
    if (targets.empty()) return nullptr;
    return targets[readingOrder(rectsOf(targets, ui)).front()];
}

tb::UiButton* MenuFocus::moved(const Move& move, const std::vector<tb::UiButton*>& targets,
                               const tb::UiSystem& ui) const {
    tb::UiButton* from = focus_.get();
    std::vector<tb::UiButton*> among = targets;
    // The focused button can be reachable but not interactable, and so missing from targets; it
    // still needs a rect and a place to move from.
    if (!contains(among, from)) among.push_back(from);
    const std::vector<tb::PixelRect> rects = rectsOf(among, ui);
    const auto at =
        static_cast<std::size_t>(std::find(among.begin(), among.end(), from) - among.begin());
    if (move.toward) {
        // The current button leaves both copies at the same index, so the index found in others
        // also fits buttons.
        std::vector<tb::PixelRect> others = rects;
        std::vector<tb::UiButton*> buttons = among;
        others.erase(others.begin() + static_cast<std::ptrdiff_t>(at));
        buttons.erase(buttons.begin() + static_cast<std::ptrdiff_t>(at));
        const std::optional<std::size_t> next = nearestToward(others, rects[at], *move.toward);
        return next ? buttons[*next] : from;
    }
    const std::vector<std::size_t> order = readingOrder(rects);
    const auto place = std::find(order.begin(), order.end(), at) - order.begin();
    const auto n = static_cast<std::ptrdiff_t>(order.size());
    // Wraps at both ends. The C++ remainder keeps its sign, hence the added n: with 3 buttons, a
    // step of -1 from place 0 gives (-1 + 3) % 3 = 2, the last one, and +1 from place 2 gives 0.
    return among[order[static_cast<std::size_t>(((place + move.step) % n + n) % n)]];
}

void MenuFocus::moveTo(tb::UiButton* next) {
    // Staying on the same button must not let go of a held press, so this test comes first.
    if (next == focus_.get()) return;
    // Moving on with the press held is a finger sliding off the button: it lets go, no click.
    if (pressing_ && focus_) focus_->release(kFocusPresser, false, false);
    pressing_ = false;
    focus_ = next;
}

// ringed_ is kept apart from focus_ so that the old ring can be switched off after the focus has
// moved on or gone.
void MenuFocus::showRing(bool shown) {
    tb::UiButton* wanted = shown ? focus_.get() : nullptr;
    if (ringed_.get() != wanted) {
        if (ringed_) ringed_->setFocused(false);
        ringed_ = wanted;
        if (wanted) hint_.attachTo(wanted->object(), kFocusHintSides[0]);
    }
    if (wanted) wanted->setFocused(true);
    if (!wanted) hint_.show({});
}

// A button that is not interactable still receives the press, but pressing_ stays false for it, so
// the later releaseFocus does nothing.
void MenuFocus::pressFocus(const tb::UiSystem& ui) {
    tb::UiButton* b = focus_.get();
    if (!b || pressing_ || !reachable(*b, ui)) return;
    pressing_ = b->interactable;
    b->press(kFocusPresser);
}

// The release clicks if it was not cancelled and the button can still be reached. Without a held
// press nothing happens, so letting go after the focus moved on does not click the new button.
void MenuFocus::releaseFocus(bool cancelled, const tb::UiSystem& ui) {
    if (!pressing_) return;
    pressing_ = false;
    if (tb::UiButton* b = focus_.get())
        b->release(kFocusPresser, !cancelled && reachable(*b, ui), cancelled);
}

void MenuFocus::frameTick(float /*dt*/) {
    tb::InputSystem* input = scene().system<tb::InputSystem>();
    const tb::UiSystem* ui = scene().system<tb::UiSystem>();
    if (!input || !ui) return;
    const tb::InputState& state = input->state();
    const bool lost = focusLostThisFrame(input->pump());
    const tb::InputDevice device = state.lastDevice();
    const bool showing = device == tb::InputDevice::Keyboard || device == tb::InputDevice::Gamepad;

    // Finding what a finger could reach hit-tests every button: with no focus and no ring
    // (touch play) nothing below asks for it.
    const std::vector<tb::UiButton*> reachableNow =
        focus_ || showing ? reachableButtons(*ui) : std::vector<tb::UiButton*>();
    // Moves and first picks choose from this narrower list, while the focus is checked against
    // reachableNow: a button that stops being interactable keeps the focus but cannot gain it.
    std::vector<tb::UiButton*> targets;
    for (tb::UiButton* b : reachableNow) {
        if (b->interactable) targets.push_back(b);
    }
    if (focus_ && !contains(reachableNow, focus_.get())) moveTo(nullptr);

    // Read after an unreachable focus is dropped and before a first one is picked, so the input
    // that brings up the focus neither moves it nor presses it.
    const bool hadFocus = focus_.get() != nullptr;
    // update stands before hadFocus in the condition because && would otherwise skip it, and the
    // watches have to follow the input in frames without a focus too.
    for (Move& m : moves_) {
        // The first push only shows where the focus is; later ones move it.
        if (pushed(m.watch.update(state, {})) && hadFocus) moveTo(moved(m, targets, *ui));
    }
    const InputChange press = press_.update(state, {});
    if (!focus_ && showing) moveTo(firstPick(targets, *ui));

    showRing(showing);
    if (ringed_) {
        const ControlInput* pressInput =
            device == tb::InputDevice::Keyboard ? press_.firstKey() : press_.firstGamepadInput();
        hint_.show(pressInput ? inputLabel(*pressInput) : std::string());
        // Panels slide and grow, and windows change size: the clear side is found each frame.
        if (hint_.shown())
            placeClear(hint_, ringed_->object(), kFocusHintSides, scene(), ui->windowSize());
    }

    if (!hadFocus) return;
    // A Tap passes both tests, press before release, and so makes a whole press within one frame.
    if (press == InputChange::Down || press == InputChange::Tap) pressFocus(*ui);
    if (press == InputChange::Up || press == InputChange::Tap) releaseFocus(lost, *ui);
}

}  // namespace game
