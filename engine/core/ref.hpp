#pragma once
// Null-safe handles to scene objects and components. Removal from the scene is deferred to the
// end of a frame; from then on every handle to the removed thing reads as null instead of
// dangling.
#include <memory>

namespace tb {

// Base of everything a Ref can point at: carries the flag that handles watch.
class Trackable {
public:
    Trackable() = default;
    // A copy is a new thing with a life of its own.
    Trackable(const Trackable&) : alive_(std::make_shared<bool>(true)) {}
    Trackable& operator=(const Trackable&) { return *this; }
    virtual ~Trackable() { *alive_ = false; }

    const std::shared_ptr<bool>& aliveToken() const { return alive_; }

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Untyped part of a handle, so the scene can retarget references generically (template copies
// point their internal references into the copy).
class RefBase {
public:
    RefBase() = default;
    explicit RefBase(const Trackable* target) { reset(target); }

    const Trackable* target() const { return alive_ && *alive_ ? target_ : nullptr; }
    void reset(const Trackable* target = nullptr) {
        target_ = target;
        alive_ = target ? target->aliveToken() : nullptr;
    }
    explicit operator bool() const { return target() != nullptr; }

private:
    const Trackable* target_ = nullptr;
    std::shared_ptr<bool> alive_;
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : RefBase(target) {}
    Ref(T& target) : RefBase(&target) {}

    T* get() const { return const_cast<T*>(static_cast<const T*>(target())); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
};

}  // namespace tb
