/*
 * Connects a component to its owner and scene: routines and scheduled calls are forwarded to the
 * scene's own services, and setEnabled() delivers the enable and disable hooks through the owner.
 * The forwarding methods need an owner, since owner_ is followed unchecked.
 */
#include "engine/core/component.hpp"

#include "engine/core/log.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"

namespace tb {

Transform& Component::transform() const {
    return owner_->transform();
}

Scene& Component::scene() const {
    return owner_->scene();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Without an active owner just the flag changes; no hook runs.
    if (!owner_ || !owner_->activeInHierarchy()) return;
    if (enabled) {
        if (!awake_) {
            // Set before the call, so a setEnabled() made inside Awake() cannot run it again.
            awake_ = true;
            Awake();
        }
        // Awake() may have disabled this component, deactivated its object or already caused
        // OnEnable, so each is checked again.
        if (enabled_ && !liveEnabled_ && owner_->activeInHierarchy()) owner_->deliverEnable(*this);
    } else if (liveEnabled_) {
        owner_->deliverDisable(*this);
    }
}

bool Component::isActiveAndEnabled() const {
    return owner_ && owner_->activeInHierarchy() && enabled_;
}

const ComponentClass* Component::componentClass() const {
    // typeid on *this gives the most derived class, not Component.
    return ComponentRegistry::instance().find(std::type_index(typeid(*this)));
}

RoutineId Component::startRoutine(TimedRoutine routine) {
    return scene().routines().start(*this, std::move(routine));
}

void Component::stopRoutine(RoutineId id) {
    scene().routines().stop(id);
}

void Component::stopAllRoutines() {
    scene().routines().stopAllOf(*this);
}

void Component::schedule(std::string_view method, float delay) {
    scene().calls().schedule(*this, method, scene().clock().time() + delay, 0);
}

void Component::scheduleRepeating(std::string_view method, float firstDelay, float period) {
    // Written as a negation so that NaN is caught too. The period then becomes 0, the value
    // schedule() passes for a single call.
    if (!(period > 0)) {
        log::error("a repeating call of '" + std::string(method) +
                   "' needs a period above 0; it runs once");
        period = 0;
    }
    scene().calls().schedule(*this, method, scene().clock().time() + firstDelay, period);
}

void Component::cancelScheduled(std::string_view method) {
    scene().calls().cancel(*this, method);
}

void Component::cancelAllScheduled() {
    scene().calls().cancelAll(*this);
}

bool Component::isScheduled(std::string_view method) const {
    return scene().calls().isScheduled(*this, method);
}

bool Component::isScheduled() const {
    return scene().calls().isScheduled(*this);
}

}  // namespace tb
