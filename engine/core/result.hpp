#pragma once
// What a step that can fail on its input gives back: its value, or the message that says what
// failed and why, as the player or the log is to read it. One type for every such step (asset
// files, shader programs, the store, settings, the window), so a caller handles each the same
// way: test it, then take the value or pass the message on.
#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace tb {

// The failure a Result carries. Made with fail(), so that `return fail("...")` reads as what
// it does in a function that returns Result<T> for any T.
struct Failure {
    std::string message;
};

inline Failure fail(std::string message) {
    return Failure{std::move(message)};
}

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure.message)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & {
        assert(ok());
        return std::get<0>(state_);
    }
    const T& value() const& {
        assert(ok());
        return std::get<0>(state_);
    }
    T&& value() && {
        assert(ok());
        return std::get<0>(std::move(state_));
    }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    // The message of a failure; empty for a value.
    const std::string& error() const {
        static const std::string none;
        return ok() ? none : std::get<1>(state_);
    }
    // The failure itself, to hand on from a function of another Result type.
    Failure failure() const { return Failure{error()}; }

private:
    std::variant<T, std::string> state_;
};

// A step that gives nothing back but can fail. Not nodiscard: some such steps (a save) have said
// their failure in the log already, and a caller may go on without looking.
template <>
class Result<void> {
public:
    Result() = default;
    Result(Failure failure) : error_(std::move(failure.message)), ok_(false) {}

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    const std::string& error() const { return error_; }
    Failure failure() const { return Failure{error_}; }

private:
    std::string error_;
    bool ok_ = true;
};

}  // namespace tb
