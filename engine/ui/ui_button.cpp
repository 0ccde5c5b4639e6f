/*
 * Tracks who is pressing a button and turns that into click and hold calls. Pointer events and the
 * game's own pressers come in through press, hover and release, which update the sets in presses_.
 * A presser must be accepted by press before hover or release does anything for it. Both actions
 * are resolved from the authored fields at the moment they fire, and a failure is logged instead
 * of called.
 */
#include "engine/ui/ui_button.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_action.hpp"

namespace tb {
namespace {
bool contains(const std::set<int>& s, int x) {
    return s.count(x) != 0;
}
// True when it was there.
bool remove(std::set<int>& s, int x) {
    return s.erase(x) > 0;
}
}  // namespace

void UiButton::describe(ClassBuilder<UiButton>& b) {
    b.field("interactable", &UiButton::interactable)
        .field("targetGraphic", &UiButton::targetGraphic)
        .field("normalColor", &UiButton::normalColor)
        .field("pressedColor", &UiButton::pressedColor)
        .field("disabledColor", &UiButton::disabledColor)
        .field("focusColor", &UiButton::focusColor)
        .field("onClickTarget", &UiButton::onClickTarget)
        .field("onClickMethod", &UiButton::onClickMethod)
        .field("onClickArgument", &UiButton::onClickArgument)
        .field("onHoldTarget", &UiButton::onHoldTarget)
        .field("onHoldMethod", &UiButton::onHoldMethod)
        .check(&UiButton::wiringProblems);
}

void UiButton::setOnClick(Component& target, std::string method, std::string argument) {
    onClickTarget = Ref<Component>(target);
    onClickMethod = std::move(method);
    onClickArgument = std::move(argument);
}

void UiButton::setOnHold(Component& target, std::string method) {
    onHoldTarget = Ref<Component>(target);
    onHoldMethod = std::move(method);
}

UiImage* UiButton::image() const {
    if (UiImage* i = targetGraphic.get()) return i;
    return object().getComponent<UiImage>();
}

const Color& UiButton::tint() const {
    if (!interactable) return disabledColor;
    // pressed() looks at who is over the button, so sliding off restores the normal colour
    // although the presser is still down.
    return pressed() ? pressedColor : normalColor;
}

std::vector<std::string> UiButton::wiringProblems() const {
    std::vector<std::string> out;
    const auto check = [&](const char* name, const Ref<Component>& target,
                           const std::string& method, const std::string& argument, ActionUse use) {
        const ResolvedAction r = resolveAction(target, method, argument, use);
        if (!r.problem.empty())
            out.push_back("button '" + object().name() + "', " + name + ": " + r.problem);
    };
    check("onClick", onClickTarget, onClickMethod, onClickArgument, ActionUse::Click);
    check("onHold", onHoldTarget, onHoldMethod, {}, ActionUse::Hold);
    return out;
}

void UiButton::press(int presser) {
    // A repeated press from the same presser is ignored until its release, so key repeat can't
    // start a second one.
    if (!interactable || contains(presses_.down, presser)) return;
    presses_.down.insert(presser);
    presses_.over.insert(presser);
    // Without a hold action `holding` stays empty, so hover and release never try to send a false.
    if (onHoldMethod.empty() && !onHoldTarget) return;
    // Read before the insert: when pointers 1 and 2 press in turn, only pointer 1 finds the set
    // empty and sends true.
    const bool first = presses_.holding.empty();
    presses_.holding.insert(presser);
    if (first) hold(true);
}

void UiButton::hover(int presser, bool over) {
    if (!contains(presses_.down, presser)) return;
    if (over) {
        presses_.over.insert(presser);
        return;
    }
    remove(presses_.over, presser);
    // Only a presser still in `holding` can end the hold, so one that slid off earlier doesn't
    // send a second false on release.
    if (remove(presses_.holding, presser) && presses_.holding.empty()) hold(false);
}

void UiButton::release(int presser, bool over, bool cancelled) {
    // A press refused while the button was not interactable is not in `down`, so lifting it can't
    // click, even if the button has been enabled since.
    if (!remove(presses_.down, presser)) return;
    remove(presses_.over, presser);
    if (remove(presses_.holding, presser) && presses_.holding.empty()) hold(false);
    // The hold ends before the click runs. If the button was disabled during the press, the hold
    // still gets its false but no click follows.
    if (over && !cancelled && interactable) click();
}

void UiButton::click() {
    const ResolvedAction r =
        resolveAction(onClickTarget, onClickMethod, onClickArgument, ActionUse::Click);
    if (r.call) {
        r.call->method->call(*r.call->target, r.call->argument);
    } else if (!r.problem.empty()) {
        report("onClick: " + r.problem);
    }
}

void UiButton::hold(bool on) {
    const ResolvedAction r = resolveAction(onHoldTarget, onHoldMethod, {}, ActionUse::Hold);
    if (r.call) {
        r.call->method->call(*r.call->target, MethodArg(on));
    } else if (!r.problem.empty()) {
        report("onHold: " + r.problem);
    }
}

void UiButton::report(const std::string& problem) const {
    log::error("button '" + object().name() + "', " + problem);
}

}  // namespace tb
