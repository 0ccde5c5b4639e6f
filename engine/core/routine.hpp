#pragma once
// TimedRoutine: a coroutine owned by a component that waits a number of seconds, one frame or to
// the end of the frame, then resumes. Write it as a member function returning TimedRoutine and
// start it with Component::startRoutine:
//
//     TimedRoutine Gate::blink() {
//         co_await WaitSeconds{1.0f};
//         notice->setActive(false);
//     }
//
// A routine ends when it returns, or when its object is deactivated or removed; it never resumes
// after that.
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "engine/core/coroutine.hpp"
#include "engine/core/ref.hpp"

namespace tb {
using RoutineId = std::uint64_t;
}

namespace tb {

class RoutineScheduler;
class Component;
class SceneObject;

struct RoutineWait {
    enum class Kind { None, Seconds, RealSeconds, NextFrame, EndOfFrame };
    Kind kind = Kind::None;
    double until = 0;         // Seconds: scaled time; RealSeconds: unscaled time
    std::uint64_t frame = 0;  // frame in which the wait began
};

class TimedRoutine {
public:
    struct promise_type {
        RoutineWait wait;
        RoutineScheduler* scheduler = nullptr;

        TimedRoutine get_return_object() {
            return TimedRoutine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    TimedRoutine(TimedRoutine&& other) noexcept : handle_(other.handle_) {
        other.handle_ = nullptr;
    }
    TimedRoutine& operator=(TimedRoutine&&) = delete;
    TimedRoutine(const TimedRoutine&) = delete;
    ~TimedRoutine() {
        if (handle_) handle_.destroy();
    }

    Handle release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    explicit TimedRoutine(Handle h) : handle_(h) {}
    Handle handle_;
};

// Waits `seconds` of scaled game time: stands still while the time scale is 0.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(TimedRoutine::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits `seconds` of real time, for overlays that run while the game is paused.
struct WaitRealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(TimedRoutine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes in the next frame, after the frame ticks.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(TimedRoutine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes at the end of the current frame (the next one's, when asked during the end of frame).
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(TimedRoutine::Handle h) const;
    void await_resume() const noexcept {}
};

// Owns every running routine of a scene.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    RoutineId start(Component& owner, TimedRoutine routine);
    void stop(RoutineId id);
    void stopAllOf(const Component& owner);
    void stopAllOf(const SceneObject& object);

    // The frame loop's two resume points.
    void resumeFrameWaits();
    void resumeEndOfFrame();

    void setClock(double time, double realTime, std::uint64_t frame) {
        time_ = time;
        realTime_ = realTime;
        frame_ = frame;
    }
    double time() const { return time_; }
    double realTime() const { return realTime_; }
    std::uint64_t frame() const { return frame_; }
    bool inEndOfFrame() const { return inEndOfFrame_; }
    std::size_t runningCount() const;
    // Ends every routine at once (the scene is going).
    void clear();

private:
    struct Slot {
        RoutineId id;
        TimedRoutine::Handle handle;
        const Component* owner;
        const SceneObject* object;
        std::shared_ptr<bool> ownerAlive;
        bool dead = false;
        bool running = false;
    };
    void resume(Slot& slot);
    void kill(Slot& slot);
    void compact();
    bool due(const Slot& slot, bool endOfFrame) const;

    std::vector<std::unique_ptr<Slot>> slots_;
    RoutineId nextId_ = 1;
    double time_ = 0;
    double realTime_ = 0;
    std::uint64_t frame_ = 0;
    bool inEndOfFrame_ = false;
    int depth_ = 0;  // resumes in progress; slots are compacted only outside them
};

}  // namespace tb
