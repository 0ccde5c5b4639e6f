#pragma once
// Calls of a component's registered method by name, once after a delay or repeating with a first
// delay and a period, in scaled game time. They fire after the frame ticks, keep firing while the
// object is inactive, and are dropped when the component goes. A repeating call whose period is
// shorter than a long frame fires once per elapsed period, in time order.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.hpp"

namespace tb {

class Component;

class CallScheduler {
public:
    void schedule(Component& target, std::string_view method, double firstTime, double period);
    void cancel(const Component& target, std::string_view method);
    void cancelAll(const Component& target);
    bool isScheduled(const Component& target, std::string_view method) const;
    bool isScheduled(const Component& target) const;
    // Fires every call due at or before `now`, earliest first.
    void fireDue(double now);
    std::size_t pendingCount() const { return calls_.size(); }

private:
    struct Call {
        const Component* target;
        std::shared_ptr<bool> alive;
        std::string method;
        double time;
        double period;  // 0 for a single call
        std::uint64_t order;
        bool cancelled = false;
    };
    std::vector<Call> calls_;
    std::uint64_t nextOrder_ = 0;
};

}  // namespace tb
