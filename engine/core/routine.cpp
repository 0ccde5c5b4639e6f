/*
 * Steps coroutines from the frame loop. Each awaiter leaves a wait record in the coroutine's
 * promise, and the two resume passes compare that record with the clock last given to the
 * scheduler and resume what is due. A slot ends in two stages: kill marks it and destroys the
 * coroutine once it is not running, and compact drops the slot when no resume is in progress, so a
 * routine can be stopped from inside a routine.
 */
#include "engine/core/routine.hpp"

#include <algorithm>

#include "engine/core/clock.hpp"
#include "engine/core/component.hpp"
#include "engine/core/scene_object.hpp"

namespace tb {

void WaitSeconds::await_suspend(TimedRoutine::Handle h) const {
    auto& p = h.promise();
    p.wait = {RoutineWait::Kind::Seconds, p.scheduler->time() + seconds, p.scheduler->frame()};
}

void WaitRealSeconds::await_suspend(TimedRoutine::Handle h) const {
    auto& p = h.promise();
    p.wait = {RoutineWait::Kind::RealSeconds, p.scheduler->realTime() + seconds,
              p.scheduler->frame()};
}

void NextFrame::await_suspend(TimedRoutine::Handle h) const {
    auto& p = h.promise();
    p.wait = {RoutineWait::Kind::NextFrame, 0, p.scheduler->frame()};
}

void EndOfFrame::await_suspend(TimedRoutine::Handle h) const {
    auto& p = h.promise();
    // Asked during the end of a frame, it means the end of the next one.
    p.wait = {RoutineWait::Kind::EndOfFrame, 0,
              p.scheduler->frame() + (p.scheduler->inEndOfFrame() ? 1 : 0)};
}

RoutineScheduler::~RoutineScheduler() {
    clear();
}

void RoutineScheduler::clear() {
    for (auto& s : slots_) {
        if (s->handle) s->handle.destroy();
    }
    slots_.clear();
}

// Takes the coroutine over and runs its first step inside this call, so it may have ended already
// when the id comes back. Ids count from 1; 0 means nothing was started.
RoutineId RoutineScheduler::start(Component& owner, TimedRoutine routine) {
    TimedRoutine::Handle h = routine.release();
    if (!h) return 0;
    if (!owner.object().activeInHierarchy()) {
        // A routine cannot run on an inactive object; it ends before its first step.
        h.destroy();
        return 0;
    }
    // Set before the first step, since the awaiters read the clock through it.
    h.promise().scheduler = this;
    auto slot =
        std::make_unique<Slot>(Slot{nextId_++, h, &owner, &owner.object(), owner.aliveToken()});
    // The slot lives on the heap, so this reference holds even if the step starts more routines
    // and slots_ reallocates.
    Slot& s = *slot;
    slots_.push_back(std::move(slot));
    resume(s);
    return s.id;
}

void RoutineScheduler::resume(Slot& slot) {
    slot.running = true;
    ++depth_;
    slot.handle.resume();
    --depth_;
    slot.running = false;
    // final_suspend keeps a finished coroutine suspended, so its frame stays until kill destroys
    // it.
    if (slot.handle.done()) slot.dead = true;
    if (slot.dead) kill(slot);
}

void RoutineScheduler::kill(Slot& slot) {
    slot.dead = true;
    // A routine that ends itself (deactivating its own object) is destroyed once its step returns.
    if (slot.running || !slot.handle) return;
    slot.handle.destroy();
    slot.handle = nullptr;
}

void RoutineScheduler::stop(RoutineId id) {
    for (auto& s : slots_) {
        if (s->id == id) kill(*s);
    }
}

void RoutineScheduler::stopAllOf(const Component& owner) {
    for (auto& s : slots_) {
        if (s->owner == &owner) kill(*s);
    }
}

void RoutineScheduler::stopAllOf(const SceneObject& object) {
    for (auto& s : slots_) {
        if (s->object == &object) kill(*s);
    }
}

bool RoutineScheduler::due(const Slot& slot, bool endOfFrame) const {
    if (slot.dead || slot.running || !slot.handle || !*slot.ownerAlive) return false;
    const RoutineWait& w = slot.handle.promise().wait;
    using K = RoutineWait::Kind;
    // A wait asked for in frame 10 holds 10 and is due in that frame's end pass; one asked for
    // during the pass holds 11.
    if (endOfFrame) return w.kind == K::EndOfFrame && w.frame <= frame_;
    // Every wait lasts at least until the next frame.
    if (w.frame >= frame_) return false;
    // WaitSeconds{0} begun in frame 10 has reached its time at once, but gets here only in frame
    // 11.
    switch (w.kind) {
        case K::NextFrame:
            return true;
        case K::Seconds:
            return time_ >= w.until - tb::kTimeEpsilon;
        case K::RealSeconds:
            return realTime_ >= w.until - tb::kTimeEpsilon;
        default:
            return false;
    }
}

void RoutineScheduler::resumeFrameWaits() {
    // Routines started during this pass have had their first step; they wait for a later pass.
    const std::size_t n = slots_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Slot& s = *slots_[i];
        if (due(s, false)) resume(s);
    }
    compact();
}

void RoutineScheduler::resumeEndOfFrame() {
    inEndOfFrame_ = true;
    const std::size_t n = slots_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Slot& s = *slots_[i];
        if (due(s, true)) resume(s);
    }
    inEndOfFrame_ = false;
    compact();
}

void RoutineScheduler::compact() {
    // An outer pass may still be indexing slots_, and a running step holds its slot by reference.
    if (depth_ > 0) return;
    for (auto& s : slots_) {
        if (!s->dead && !*s->ownerAlive) kill(*s);
    }
    std::erase_if(slots_, [](const std::unique_ptr<Slot>& s) { return s->dead && !s->handle; });
}

std::size_t RoutineScheduler::runningCount() const {
    return static_cast<std::size_t>(
        std::count_if(slots_.begin(), slots_.end(), [](const auto& s) { return !s->dead; }));
}

}  // namespace tb
