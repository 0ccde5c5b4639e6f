#pragma once
// Enum <-> name tables for the input log: one array of names, indexed by the enum's value.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace tb {

template <class E, std::size_t N>
std::optional<E> enumFromName(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == name) return static_cast<E>(i);
    }
    return std::nullopt;
}

}  // namespace tb
