/*
 * Keeps calls by method name in one unsorted list and fires the due ones by searching for the
 * earliest each time. Cancelling only marks entries; fireDue erases them, together with those
 * whose component is gone.
 */
#include "engine/core/scheduled_calls.hpp"

#include <algorithm>
#include <string>

#include "engine/core/clock.hpp"
#include "engine/core/component.hpp"
#include "engine/core/log.hpp"
#include "engine/core/reflection.hpp"

namespace tb {

namespace {
const MethodInfo* findMethod(const Component& target, std::string_view method) {
    const ComponentClass* cls = target.componentClass();
    const MethodInfo* m = cls ? cls->method(method) : nullptr;
    if (!m) {
        std::string cname = cls ? cls->name : std::string("an unregistered component");
        log::error(cname + " has no method '" + std::string(method) + "' to call by name");
    }
    return m;
}
}  // namespace

void CallScheduler::schedule(Component& target, std::string_view method, double firstTime,
                             double period) {
    // Unknown methods and unregistered components are refused here, so fireDue uses the class
    // pointer without a null test.
    if (!findMethod(target, method)) return;
    calls_.push_back(
        {&target, target.aliveToken(), std::string(method), firstTime, period, nextOrder_++});
}

void CallScheduler::cancel(const Component& target, std::string_view method) {
    for (Call& c : calls_) {
        if (c.target == &target && c.method == method) c.cancelled = true;
    }
}

void CallScheduler::cancelAll(const Component& target) {
    for (Call& c : calls_) {
        if (c.target == &target) c.cancelled = true;
    }
}

bool CallScheduler::isScheduled(const Component& target, std::string_view method) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return !c.cancelled && *c.alive && c.target == &target && c.method == method;
    });
}

bool CallScheduler::isScheduled(const Component& target) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return !c.cancelled && *c.alive && c.target == &target;
    });
}

void CallScheduler::fireDue(double now) {
    for (;;) {
        // Repeated before every pick, since the call just made may have cancelled others or
        // destroyed their targets; the alive token must be read before the target is touched.
        std::erase_if(calls_, [](const Call& c) { return c.cancelled || !*c.alive; });
        auto next =
            std::min_element(calls_.begin(), calls_.end(), [](const Call& a, const Call& b) {
                return a.time != b.time ? a.time < b.time : a.order < b.order;
            });
        if (next == calls_.end() || next->time > now + tb::kTimeEpsilon) return;
        // A copy, because the method may schedule more calls and reallocate the list.
        Call call = *next;
        if (call.period > 0) {
            // Advances from the due time, not from now: due at 1.0 with period 0.5 and now at 2.1,
            // it fires for 1.0, 1.5 and 2.0 and stays queued for 2.5. The new order number puts it
            // behind others due at the same time.
            next->time += call.period;
            next->order = nextOrder_++;
        } else {
            calls_.erase(next);
        }
        // The call may schedule, cancel or remove anything, this call included.
        auto* target = const_cast<Component*>(call.target);
        if (const MethodInfo* m = target->componentClass()->method(call.method))
            m->call(*target, {});
    }
}

}  // namespace tb
