#pragma once
// Lets std::visit take one lambda per alternative of an InputEvent.
namespace tb {

template <class... F>
struct Overload : F... {
    using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

}  // namespace tb
