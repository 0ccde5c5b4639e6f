#pragma once
// A code-written flag that every template copy starts without: copying a component copies its
// authored fields, but whether this particular shell has detonated or this particular impact has
// laid its decal belongs to the object it happened to.

namespace game {

class FreshFlag {
public:
    FreshFlag() = default;
    FreshFlag(const FreshFlag&) {}
    FreshFlag& operator=(const FreshFlag&) { return *this; }

    explicit operator bool() const { return set_; }
    void set() { set_ = true; }

private:
    bool set_ = false;
};

}  // namespace game
